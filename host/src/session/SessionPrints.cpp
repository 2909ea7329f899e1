// What a "print" step prints, and the report window and summary that ardeno-host prints
// at the end. A new thing to print is one entry in the table at the end plus its function.
#include "session/ReviewSteps.hpp"
#include "session/NumberText.hpp"
#include "session/SessionPlayer.hpp"

#include <algorithm>
#include <map>

#include "api/AttributeEvents.hpp"
#include "api/Notifier.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "menus/MenuRegistry.hpp"
#include "library/LibraryManager.hpp"
#include "report/ReportWindow.hpp"
#include "session/DesktopSteps.hpp"
#include "session/InputSteps.hpp"
#include "session/PageSteps.hpp"
#include "session/ProcessMemory.hpp"

namespace host {

namespace {

// Tries elements first, then groups. A guid that is neither, such as that of an element gone since
// it was logged, is printed as the guid itself, so a line still says what it was about.
std::string IdOf (const API_Guid& guid)
{
    if (const ProjectElement* e = Project ().Find (guid))
        return e->fileId;
    if (const Group* g = Project ().FindGroup (guid))
        return g->fileId;
    return APIGuidToString (guid).ToUTF8 ();
}

void PrintElements (std::ostream& out)
{
    // The columns up to the layer are fixed; the ID text, the lock, the observer mark and the
    // group appear only where they apply, so a plain element's line ends after its layer.
    out << "Elements:\n";
    for (const ProjectElement& e : Project ().Elements ()) {
        out << "  " << e.fileId << "  " << ElementTypeName (e.type) << "  story " << e.story << "  layer " << e.layer;
        if (!e.elementID.empty ())
            out << "  \"" << UTF16ToUTF8 (e.elementID) << "\"";
        if (e.locked)
            out << "  locked";
        if (e.observed)
            out << "  observed";
        if (const Group* g = Project ().GroupOf (e.guid))
            out << "  in " << g->fileId;
        out << "\n";
    }
}

void PrintSelection (std::ostream& out)
{
    // All on one line; with nothing selected only the heading word is left.
    out << "Selection:";
    for (const API_Guid& g : Project ().Selection ())
        out << " " << IdOf (g);
    out << "\n";
}

void PrintLinks (std::ostream& out)
{
    out << "Links:\n";
    for (const ElementLink& l : Project ().Links ())
        out << "  " << IdOf (l.from) << " -> " << IdOf (l.to) << "  flags " << l.flags << "\n";
}

void PrintGroups (std::ostream& out)
{
    out << "Groups:\n";
    // A group without members still gets its line, ending at the colon.
    for (const Group& g : Project ().Groups ()) {
        out << "  " << g.fileId << ":";
        for (const API_Guid& m : g.members)
            out << " " << IdOf (m);
        out << "\n";
    }
}

void PrintNotifications (std::ostream& out)
{
    out << "Notifications:\n";
    for (const DeliveredNotification& n : Notifications ().Log ()) {
        // With no element behind the selection change the guid is not looked up, and "empty" is
        // printed in its place.
        if (n.selection)
            out << "  selection changed (" << (n.neig == APINeig_None ? std::string ("empty") : IdOf (n.guid)) << ")\n";
        else
            out << "  element event " << n.id << "  " << IdOf (n.guid) << "\n";
    }
}

// Every attribute and folder event the host dispatched, in order: one line per event.
void PrintAttributeEvents (std::ostream& out)
{
    out << "Attribute events:\n";
    for (const DispatchedAttributeEvent& e : AttributeEvents ().Log ()) {
        // Whatever is neither Created nor Modified is shown as deleted.
        const char* kind = e.kind == API_HandlerEventKind::Created ? "created" : e.kind == API_HandlerEventKind::Modified ? "modified" : "deleted";
        out << "  " << (e.folder ? "folders " : "attributes ") << kind << ":";
        for (size_t i = 0; i < e.guids.size (); ++i) {
            out << (i == 0 ? " " : ", ");
            // Labels pair with guids by position and may be fewer. With two guids and the single
            // label "Brick", the first prints as the label and its guid, the second as its guid
            // alone.
            if (i < e.labels.size () && !e.labels[i].empty ())
                out << e.labels[i] << " ";
            out << APIGuidToString (e.guids[i]).ToUTF8 ();
        }
        out << "\n";
    }
}

// Enough digits for a test to compare within 1e-9.
std::string Fine (double value)
{
    return NumberText (value, 10);
}

// Uses Fine where the review prints use four digits, so these coordinates can be compared more
// closely.
std::string CoordText (const API_Coord3D& c)
{
    return "(" + Fine (c.x) + ", " + Fine (c.y) + ", " + Fine (c.z) + ")";
}

// Each line with the number of the feedback callback that drew it ("-" outside one).
void PrintRubberLines (std::ostream& out)
{
    out << "Rubber lines:\n";
    for (const RubberLine& l : TheEnvironment ().userInput.rubberLines)
        out << "  " << (l.feedback == 0 ? std::string ("-") : std::to_string (l.feedback)) << "  " << CoordText (l.c1)
            << " - " << CoordText (l.c2) << "\n";
}

// Each menu command the add-on registered: its id, the text shown, enabled or not.
void PrintMenus (std::ostream& out)
{
    out << "Menus:\n";
    // The disabled flag is tested as one bit, so other bits set in itemFlags do not alter the word
    // printed.
    for (const MenuCommand& m : Menus ().Commands ())
        out << "  " << m.menuResID << "  \"" << MenuText (m) << "\"  "
            << ((m.itemFlags & API_MenuItemDisabled) != 0 ? "disabled" : "enabled") << "\n";
}

// Each alert box shown so far, in order: its kind and its large text, line breaks
// written as \n, the leading ones left out.
void PrintAlerts (std::ostream& out)
{
    out << "Alerts:\n";
    for (const ShownAlert& a : Dialogs ().Alerts ()) {
        // A prompt is named as such whatever its type; of the rest, a type that is neither error
        // nor warning counts as information.
        const char* kind = a.prompt ? "prompt" : a.type == DG_ERROR ? "error" : a.type == DG_WARNING ? "warning" : "information";
        // For a text that is empty or only line breaks the search returns npos, and substr would
        // throw on it; the min turns it into the length, which gives an empty text. For
        // "\n\nSave?\nNow" the start is 2.
        const size_t start = std::min (a.large.find_first_not_of ('\n'), a.large.size ());
        std::string shown;
        // Each remaining break becomes two characters, backslash and n, which keeps the large text
        // on one line of output.
        for (char c : a.large.substr (start))
            shown += c == '\n' ? std::string ("\\n") : std::string (1, c);
        out << "  " << kind << ": " << shown;
        if (a.prompt)
            out << "  typed \"" << a.typed << "\"";
        out << "\n";
    }
}

void PrintUndo (std::ostream& out)
{
    out << "Undo steps:\n";
    for (const std::string& name : Project ().UndoNames ())
        out << "  " << name << "\n";
}

} // namespace

// Outside the unnamed namespace, like PrintSummary, because SessionPlayer.hpp declares it for
// other callers besides the table below. The text is written as it stands, so a report with line
// breaks takes several lines, unlike an alert.
void PrintReports (std::ostream& out)
{
    out << "Report window:\n";
    for (const Report& r : Reports ().Entries ())
        out << "  " << (r.alert ? "[alert] " : "") << r.text << "\n";
}

void PrintSummary (std::ostream& out)
{
    // The map orders the types by name, so the counts do not depend on the order of the elements.
    std::map<std::string, int> byType;
    for (const ProjectElement& e : Project ().Elements ())
        ++byType[ElementTypeName (e.type)];
    out << "Summary:\n";
    out << "  elements: " << Project ().Elements ().size ();
    // A project without elements prints just "elements: 0", with no empty brackets. Three
    // elements, two of a type named Wall and one named Roof, give "elements: 3 (Roof 1, Wall 2)".
    if (!byType.empty ()) {
        out << " (";
        bool first = true;
        for (const auto& [type, count] : byType) {
            out << (first ? "" : ", ") << type << " " << count;
            first = false;
        }
        out << ")";
    }
    out << "\n";
    out << "  links: " << Project ().Links ().size () << "\n";
    out << "  groups: " << Project ().Groups ().size () << "\n";
    // Only the number of steps; PrintUndo lists their names.
    out << "  undo steps: " << Project ().UndoCount () << "\n";
}

const std::vector<SessionPrintEntry>& SessionPrints ()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. An entry needs a plain function that takes the stream; LibraryPartsText returns its
    // text instead, hence the lambda around it, which must capture nothing to convert to
    // SessionPrintFunction.
    static const std::vector<SessionPrintEntry> prints = {
        {"summary", PrintSummary},
        {"elements", PrintElements},
        {"selection", PrintSelection},
        {"links", PrintLinks},
        {"groups", PrintGroups},
        {"reports", PrintReports},
        {"notifications", PrintNotifications},
        {"attributeEvents", PrintAttributeEvents},
        {"undo", PrintUndo},
        {"libraryParts", [] (std::ostream& out) { out << LibraryPartsText (); }},
        {"review", PrintReview},
        {"palettes", PrintPalettes},
        {"menus", PrintMenus},
        {"rubberLines", PrintRubberLines},
        {"dialogs", PrintDialogs},
        {"alerts", PrintAlerts},
        {"browser", PrintBrowser},
        {"processWindow", PrintProcessWindow},
        {"pages", PrintPages},
        {"keys", PrintKeys},
        {"memory", PrintMemory},
    };
    return prints;
}

} // namespace host
