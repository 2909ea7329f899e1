// Library parts, their parameters and the host's libraries: the interface over the
// host's library manager (library/LibraryManager).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "api/HostImpl.hpp"
#include "library/LibraryManager.hpp"

namespace HostImpl {

namespace {

// A zero-terminated text that ends inside its fixed field; false when it runs over.
bool FieldText (const char* field, size_t size, std::string& text)
{
    // The search stops after size bytes, so a field without a terminator is not read past its end.
    // In that case text keeps its former value.
    const char* end = static_cast<const char*> (std::memchr (field, 0, size));
    if (end == nullptr)
        return false;
    text.assign (field, end);
    return true;
}

// The same check for 16-bit text. Here size counts characters, not bytes, and a zero in the last
// place is still accepted.
bool FieldText (const GS::uchar_t* field, size_t size, std::u16string& text)
{
    for (size_t i = 0; i < size; ++i) {
        if (field[i] == 0) {
            text.assign (field, i);
            return true;
        }
    }
    return false;
}

// Cuts the text to fit and always ends it with a zero. The size must be at least 1, because size -
// 1 would wrap around at 0. With a size of 256, a text of 300 characters keeps its first 255 and
// the zero goes to index 255.
void CopyToField (const std::u16string& text, GS::uchar_t* field, size_t size)
{
    const size_t n = std::min (text.size (), size - 1);
    std::memcpy (field, text.data (), n * sizeof (GS::uchar_t));
    field[n] = 0;
}

// The narrow counterpart, with the same cutting rule counted in bytes.
void CopyToField (const std::string& text, char* field, size_t size)
{
    const size_t n = std::min (text.size (), size - 1);
    std::memcpy (field, text.data (), n);
    field[n] = '\0';
}

// Fills the record from a part; the location is new and belongs to the caller.
void FillLibPart (const host::LibPart& part, API_LibPart& record, bool withLocation)
{
    const host::LibPartData& data = part.data;
    record.typeID = data.type;
    record.index = part.index;
    CopyToField (data.name, record.docu_UName, API_UniLongNameLen);
    CopyToField (data.FileName (), record.file_UName, API_UniLongNameLen);
    CopyToField (data.unId, record.ownUnID, API_UnIdLen);
    // No parent or template state is taken from the part, so these two fields get the same values
    // for every record.
    record.parentUnID[0] = '\0';
    record.isTemplate = false;
    record.isPlaceable = data.placeable;
    // Save and Register pass false, because their record may carry a location of the caller's own
    // that must not be replaced.
    if (withLocation)
        record.location = new IO::Location (host::Libraries ().PartLocation (part));
}

// The loaded part of an index: APIERR_BADINDEX for an index the host never gave,
// APIERR_MISSINGDEF for a part whose library is no longer loaded.
GSErrCode PartOf (Int32 libInd, host::LibPart*& part)
{
    // The part pointer is null after a failure, so callers must test the returned code before they
    // use it.
    part = host::Libraries ().FindByIndex (libInd);
    if (part != nullptr)
        return NoError;
    return host::Libraries ().IsKnownIndex (libInd) ? APIERR_MISSINGDEF : APIERR_BADINDEX;
}

// Copies the whole handle, zero bytes included, since the length comes from the handle and not
// from a terminator. The handle is dereferenced only when its size is above zero.
std::string HandleBytes (GSConstHandle handle)
{
    const Int32 size = BMGetHandleSize (handle);
    return size > 0 ? std::string (*handle, static_cast<size_t> (size)) : std::string ();
}

// Allocates a new handle that passes to the caller. Its size is exactly the byte count and no
// terminator is added, so readers must ask the handle for its size.
GSErrCode BytesToHandle (const std::string& bytes, GSHandle* handle)
{
    *handle = BMAllocateHandle (static_cast<Int32> (bytes.size ()), ALLOCATE_CLEAR, 0);
    if (*handle == nullptr)
        return APIERR_MEMFULL;
    if (!bytes.empty ())
        std::memcpy (**handle, bytes.data (), bytes.size ());
    return NoError;
}

// Resizes a handle the caller already owns and overwrites its content. Callers must have finished
// reading the old bytes, which is why they build the new text first.
GSErrCode BytesIntoHandle (const std::string& bytes, GSHandle handle)
{
    if (BMReallocHandle (handle, static_cast<Int32> (bytes.size ()), 0, 0) == nullptr)
        return APIERR_MEMFULL;
    if (!bytes.empty ())
        std::memcpy (*handle, bytes.data (), bytes.size ());
    return NoError;
}

// The section content a caller hands over: the text when given, else the handle's bytes.
bool SectionContent (GSConstHandle handle, const GS::UniString* text, std::string& content)
{
    // When both forms are given the text wins and the handle is ignored. An empty text is still
    // content; only two null pointers give false.
    if (text != nullptr)
        content = text->ToUTF8 ();
    else if (handle != nullptr)
        content = HandleBytes (handle);
    else
        return false;
    return true;
}

// The pointer leads into the open parameter set and is valid only until
// ACAPI_LibraryPart_CloseParameters resets it. Null can mean that nothing is open, that the name
// has no terminator or that no parameter has it, so callers test Opened first to report the right
// error.
host::LibParam* FindOpenParam (const char* nameField)
{
    std::string name;
    if (!host::Libraries ().Opened () || !FieldText (nameField, API_NameLen, name))
        return nullptr;
    // Names are compared exactly, upper and lower case included.
    for (host::LibParam& p : host::Libraries ().Opened ()->params)
        if (p.name == name)
            return &p;
    return nullptr;
}

// The array element (ind1, ind2), both 1-based, as a flat position; false outside.
bool CellOf (const host::LibParam& p, Int32 ind1, Int32 ind2, size_t& at)
{
    if (ind1 < 1 || ind1 > p.dim1 || ind2 < 1 || ind2 > p.dim2)
        return false;
    // Cells lie row after row, with dim2 cells in a row. In an array of 3 by 4, the cell (2, 3) is
    // at 1 * 4 + 2 = 6. The casts come before the multiplication so that it is done in size_t and
    // not in 32 bits.
    at = static_cast<size_t> (ind1 - 1) * static_cast<size_t> (p.dim2) + static_cast<size_t> (ind2 - 1);
    return true;
}

std::string UpperCase (std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : text)
        c = static_cast<char> (std::toupper (static_cast<unsigned char> (c)));
    return text;
}

} // namespace

// The record is both question and answer: its id, names and type steer the search, and the part
// found then overwrites them. On failure it stays as the caller filled it.
GSErrCode ACAPI_LibraryPart_Search (API_LibPart* ancestor, bool, bool onlyPlaceable)
{
    if (ancestor == nullptr)
        return APIERR_BADPARS;
    std::string unId;
    std::u16string name, fileName;
    if (!FieldText (ancestor->ownUnID, API_UnIdLen, unId) || !FieldText (ancestor->docu_UName, API_UniLongNameLen, name) ||
        !FieldText (ancestor->file_UName, API_UniLongNameLen, fileName))
        return APIERR_BADPARS;
    // At least one of the three texts is needed, as a type alone does not select a part.
    if (unId.empty () && name.empty () && fileName.empty ())
        return APIERR_BADPARS;
    const host::LibraryManager& libs = host::Libraries ();
    // Extra conditions on top of the match: a typeID of 0 accepts every type, and placeability
    // matters only when the caller asks for it.
    const auto fits = [&] (const host::LibPart& part) {
        if (ancestor->typeID != 0 && part.data.type != ancestor->typeID)
            return false;
        return !onlyPlaceable || part.data.placeable;
    };
    const host::LibPart* found = nullptr;
    for (const host::LibPart* part : libs.Parts ()) {
        bool matches = false;
        // Only the strongest text given is compared: the unique id, else the name, else the file
        // name. A record with both an id and a name is searched by id alone, so a different name
        // does not prevent a match.
        if (!unId.empty ())
            matches = part->data.unId == unId;
        else if (!name.empty ())
            matches = part->data.name == name;
        else
            matches = part->data.FileName () == fileName;
        // A match that fails the extra conditions does not end the search; a later part with the
        // same name may still fit.
        if (matches && fits (*part)) {
            found = part;
            break;
        }
    }
    // Tells an empty set of loaded parts apart from a part that is not among those loaded.
    if (found == nullptr)
        return libs.Parts ().empty () ? APIERR_NOLIB : APIERR_MISSINGDEF;
    FillLibPart (*found, *ancestor, true);
    return NoError;
}

// Only the index is read from the record; the other fields are results.
GSErrCode ACAPI_LibraryPart_Get (API_LibPart* libPart)
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    host::LibPart* part = nullptr;
    GSErrCode err = PartOf (libPart->index, part);
    if (err != NoError)
        return err;
    FillLibPart (*part, *libPart, true);
    return NoError;
}

GSErrCode ACAPI_LibraryPart_GetNum (Int32* count)
{
    if (count == nullptr)
        return APIERR_BADPARS;
    *count = host::Libraries ().IndexCount ();
    return NoError;
}

// The parameter handle is required, while the sizes and the count are optional. The caller frees
// the handle with ACAPI_DisposeAddParHdl.
GSErrCode ACAPI_LibraryPart_GetParams (Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars)
{
    if (addPars == nullptr)
        return APIERR_BADPARS;
    host::LibPart* part = nullptr;
    GSErrCode err = PartOf (libInd, part);
    if (err != NoError)
        return err;
    API_AddParType** list = nullptr;
    // The handle is built in a local first, so none of the outputs change when this fails.
    err = host::MakeParamHandle (part->data.params, &list);
    if (err != NoError)
        return err;
    *addPars = list;
    if (a != nullptr)
        *a = part->data.a;
    if (b != nullptr)
        *b = part->data.b;
    if (addParNum != nullptr)
        *addParNum = static_cast<Int32> (part->data.params.size ());
    return NoError;
}

// Takes the address of the handle variable, and serves for the handles from
// ACAPI_LibraryPart_GetParams and ACAPI_LibraryPart_GetActParameters alike.
GSErrCode ACAPI_DisposeAddParHdl (API_AddParType*** addPars)
{
    if (addPars == nullptr)
        return APIERR_BADPARS;
    host::FreeParamHandle (addPars);
    return NoError;
}

GSErrCode ACAPI_LibraryManagement_GetLibraries (GS::Array<API_LibraryInfo>* activeLibs, Int32* embeddedLibraryIndex)
{
    if (activeLibs == nullptr)
        return APIERR_BADPARS;
    activeLibs->Clear ();
    // The value -1 remains when no embedded library is among those loaded.
    if (embeddedLibraryIndex != nullptr)
        *embeddedLibraryIndex = -1;
    for (const host::Library* library : host::Libraries ().LoadedLibraries ()) {
        // The position is read before the push, so it is the index this library is about to get:
        // with two entries already in the list it is 2.
        if (library->type == API_EmbeddedLibrary && embeddedLibraryIndex != nullptr)
            *embeddedLibraryIndex = static_cast<Int32> (activeLibs->GetSize ());
        API_LibraryInfo info;
        info.location = library->location;
        info.name = GS::UniString (library->name);
        info.libraryType = library->type;
        activeLibs->Push (info);
    }
    return NoError;
}

// Replaces the set of libraries by location. Embedded entries are dropped from the request, so a
// list from ACAPI_LibraryManagement_GetLibraries can be handed back as it is.
GSErrCode ACAPI_LibraryManagement_SetLibraries (const GS::Array<API_LibraryInfo>* activeLibs)
{
    if (activeLibs == nullptr)
        return APIERR_BADPARS;
    std::vector<IO::Location> locations;
    for (const API_LibraryInfo& info : *activeLibs)
        if (info.libraryType != API_EmbeddedLibrary)
            locations.push_back (info.location);
    return host::Libraries ().SetLibraries (locations);
}

GSErrCode ACAPI_LibraryManagement_AddLibraries (const IO::Location& libraryLocation)
{
    return host::Libraries ().Add (libraryLocation);
}

// Only notes that the call was made; no part is loaded here.
GSErrCode ACAPI_AddOnIntegration_RegisterBuiltInLibrary ()
{
    host::Libraries ().RecordBuiltInRegistration ();
    return NoError;
}

// The add-on keeps no library parts among its resources.
GSErrCode ACAPI_LibraryPart_GetBuiltInLibpartUnId (short, char* lpfUnId)
{
    return lpfUnId == nullptr ? APIERR_BADPARS : APIERR_BADID;
}

// No script is executed here. The element's id, its type and the mask are recorded with the
// library manager, and the element is not looked up.
GSErrCode ACAPI_LibraryManagement_RunGDLParScript (const API_Elem_Head* elemHead, UInt32 mask)
{
    if (elemHead == nullptr)
        return APIERR_BADPARS;
    host::Libraries ().RecordScriptRun ({elemHead->guid, elemHead->type.typeID, mask});
    return NoError;
}

// ---------------------------------------------------------------- editing parameters

GSErrCode ACAPI_LibraryPart_OpenParameters (API_ParamOwnerType* paramOwner)
{
    if (paramOwner == nullptr)
        return APIERR_BADPARS;
    host::LibraryManager& libs = host::Libraries ();
    // One parameter set can be open at a time. It must be closed before the next open, even for
    // the same owner.
    if (libs.Opened ())
        return APIERR_NESTING;
    // The set is put together in a local and stored at the very end, so an error on the way leaves
    // nothing open.
    host::OpenParams opened;
    opened.owner = *paramOwner;
    // A positive library index opens the part's default values; with zero or less the owner's guid
    // names a placed element whose own values are opened.
    if (paramOwner->libInd > 0) {
        host::LibPart* part = nullptr;
        GSErrCode err = PartOf (paramOwner->libInd, part);
        if (err != NoError)
            return err;
        opened.a = part->data.a;
        opened.b = part->data.b;
        opened.params = part->data.params;
    } else {
        API_Element element;
        std::memset (&element, 0, sizeof (element));
        element.header.guid = paramOwner->guid;
        GSErrCode err = HostImpl::ACAPI_Element_Get (&element, 0);
        if (err != NoError)
            return err;
        // The sizes below are read from the object record, so elements of another type are refused
        // first.
        if (element.header.type.typeID != API_ObjectID)
            return APIERR_BADELEMENTTYPE;
        API_ElementMemo memo;
        std::memset (&memo, 0, sizeof (memo));
        err = HostImpl::ACAPI_Element_GetMemo (paramOwner->guid, &memo, APIMemoMask_AddPars);
        if (err != NoError)
            return err;
        std::string error;
        err = host::ReadParamHandle (memo.params, opened.params, error);
        // The memo is freed before the error is tested, so its handles are released even when the
        // parameters could not be read.
        HostImpl::ACAPI_DisposeElemMemoHdls (&memo);
        if (err != NoError)
            return err;
        // For a placed object the two ratios play the part that a and b play for a library part.
        opened.a = element.object.xRatio;
        opened.b = element.object.yRatio;
    }
    libs.Opened () = opened;
    return NoError;
}

// Drops the open set without writing it back to its owner. Changed values must be fetched with
// ACAPI_LibraryPart_GetActParameters before this call.
GSErrCode ACAPI_LibraryPart_CloseParameters ()
{
    if (!host::Libraries ().Opened ())
        return APIERR_GENERAL;
    host::Libraries ().Opened ().reset ();
    return NoError;
}

// Gives the current values, changes included, in a new handle on each call. The set stays open,
// and the caller frees the handle.
GSErrCode ACAPI_LibraryPart_GetActParameters (API_GetParamsType* getParams)
{
    if (getParams == nullptr)
        return APIERR_BADPARS;
    const auto& opened = host::Libraries ().Opened ();
    if (!opened)
        return APIERR_GENERAL;
    API_AddParType** list = nullptr;
    GSErrCode err = host::MakeParamHandle (opened->params, &list);
    if (err != NoError)
        return err;
    getParams->a = opened->a;
    getParams->b = opened->b;
    getParams->params = list;
    return NoError;
}

// The record's name, and for arrays its two indices, choose the value. Type, mode and dimensions
// are filled in even if an index later proves wrong.
GSErrCode ACAPI_LibraryPart_GetParamValues (API_GetParamValuesType* getValues)
{
    if (getValues == nullptr)
        return APIERR_BADPARS;
    if (!host::Libraries ().Opened ())
        return APIERR_GENERAL;
    const host::LibParam* p = FindOpenParam (getValues->name);
    if (p == nullptr)
        return APIERR_BADNAME;
    getValues->typeID = p->type;
    getValues->typeMod = p->isArray ? API_ParArray : API_ParSimple;
    getValues->dim1 = p->dim1;
    getValues->dim2 = p->dim2;
    // Both value fields are emptied first, so the one that does not fit the parameter's type never
    // shows an old value.
    getValues->realValue = 0.0;
    getValues->uStrValue[0] = 0;
    if (!p->isArray) {
        if (p->IsString ())
            CopyToField (p->text, getValues->uStrValue, 256);
        else
            getValues->realValue = p->number;
        return NoError;
    }
    // With both indices at 0 an array reports only its type and dimensions, which lets a caller
    // learn the size before asking for cells.
    if (getValues->ind1 == 0 && getValues->ind2 == 0)
        return NoError;
    size_t at = 0;
    if (!CellOf (*p, getValues->ind1, getValues->ind2, at))
        return APIERR_BADINDEX;
    // Texts longer than 255 characters are cut to fit the field, as for a simple parameter.
    if (p->IsString ())
        CopyToField (p->texts[at], getValues->uStrValue, 256);
    else
        getValues->realValue = p->numbers[at];
    return NoError;
}

// The parameter's own type decides which field of the record is read; the caller cannot change the
// type. Only the open set is changed, not the library part or the element.
GSErrCode ACAPI_LibraryPart_ChangeAParameter (API_ChangeParamType* changeParam)
{
    if (changeParam == nullptr)
        return APIERR_BADPARS;
    if (!host::Libraries ().Opened ())
        return APIERR_GENERAL;
    host::LibParam* p = FindOpenParam (changeParam->name);
    if (p == nullptr)
        return APIERR_BADNAME;
    // The text is checked before anything is written. For a numeric parameter the text field is
    // not looked at, so it may hold anything.
    std::u16string text;
    if (p->IsString () && !FieldText (changeParam->uStrValue, 256, text))
        return APIERR_BADPARS;
    if (!p->isArray) {
        if (p->IsString ())
            p->text = text;
        else
            p->number = changeParam->realValue;
        return NoError;
    }
    size_t at = 0;
    // Arrays are changed one cell at a time. Indices 0 and 0, which ask for the dimensions when
    // reading, are out of range here.
    if (!CellOf (*p, changeParam->ind1, changeParam->ind2, at))
        return APIERR_BADINDEX;
    if (p->IsString ())
        p->texts[at] = text;
    else
        p->numbers[at] = changeParam->realValue;
    return NoError;
}

// ---------------------------------------------------------------- sections

GSErrCode ACAPI_LibraryPart_GetSectionList (Int32 libInd, Int32* nSection, API_LibPartSection*** sectList)
{
    if (nSection == nullptr || sectList == nullptr)
        return APIERR_BADPARS;
    host::LibPart* part = nullptr;
    GSErrCode err = PartOf (libInd, part);
    if (err != NoError)
        return err;
    // One entry more than the stored sections, because the parameter section is generated from the
    // part's data and not kept among them. Three stored sections give a list of four.
    const size_t count = part->data.sections.size () + 1;
    auto** list = reinterpret_cast<API_LibPartSection**> (
        BMAllocateHandle (static_cast<Int32> (count * sizeof (API_LibPartSection)), ALLOCATE_CLEAR, 0));
    // The outputs are set only after the allocation has succeeded. The handle then belongs to the
    // caller.
    if (list == nullptr)
        return APIERR_MEMFULL;
    (*list)[0].sectType = API_SectParamDef;
    // Stored sections follow the parameter section, so section i lands in entry i + 1. The first
    // entry's subIdent stays 0 from the cleared allocation.
    for (size_t i = 0; i < part->data.sections.size (); ++i) {
        (*list)[i + 1].sectType = part->data.sections[i].type;
        (*list)[i + 1].subIdent = part->data.sections[i].subIdent;
    }
    *nSection = static_cast<Int32> (count);
    *sectList = list;
    return NoError;
}

// The caller can ask for a handle, a text or both, but must ask for at least one. Both are made
// from the same bytes.
GSErrCode ACAPI_LibraryPart_GetSection (Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl,
                                        GS::UniString* sectionStr, GS::UniString*)
{
    if (section == nullptr || (sectionHdl == nullptr && sectionStr == nullptr))
        return APIERR_BADPARS;
    host::LibPart* part = nullptr;
    GSErrCode err = PartOf (libInd, part);
    if (err != NoError)
        return err;
    std::string content;
    // The parameter section is found by type alone and exists for every part. Other sections need
    // type and subIdent to match.
    bool found = section->sectType == API_SectParamDef;
    if (found) {
        content = host::ParamSectionText (part->data);
    } else {
        for (const host::LibPartSection& s : part->data.sections) {
            if (s.type == section->sectType && s.subIdent == section->subIdent) {
                content = s.data;
                found = true;
                break;
            }
        }
    }
    if (!found)
        return APIERR_NOLIBSECT;
    // The handle comes first: when it cannot be allocated, the text output is left alone.
    if (sectionHdl != nullptr && (err = BytesToHandle (content, sectionHdl)) != NoError)
        return err;
    if (sectionStr != nullptr)
        *sectionStr = GS::UniString::FromUTF8 (content);
    return NoError;
}

// Replaces the content of an existing section and never adds one; a type and subIdent the part
// does not have give APIERR_NOLIBSECT.
GSErrCode ACAPI_LibraryPart_UpdateSection (Int32 libInd, const API_LibPartSection* section, GSConstHandle sectionHdl,
                                           const GS::UniString* sectionStr, const GS::UniString*)
{
    std::string content;
    if (section == nullptr || !SectionContent (sectionHdl, sectionStr, content))
        return APIERR_BADPARS;
    host::LibPart* part = nullptr;
    GSErrCode err = PartOf (libInd, part);
    if (err != NoError)
        return err;
    // The parameter section has no stored bytes to replace, so its text is parsed back into the
    // part's own data.
    if (section->sectType == API_SectParamDef) {
        std::string error;
        return host::ParamSectionFromText (content, part->data, error) ? NoError : APIERR_BADPARS;
    }
    for (host::LibPartSection& s : part->data.sections) {
        if (s.type == section->sectType && s.subIdent == section->subIdent) {
            s.data = content;
            return NoError;
        }
    }
    return APIERR_NOLIBSECT;
}

// Turns a parameter handle and two sizes into the text of a parameter section, without changing a
// loaded part. The result replaces the content of sectHdl.
GSErrCode ACAPI_LibraryPart_GetSect_ParamDef (const API_LibPart* libPart, API_AddParType** addPars, double* a, double* b,
                                              GSConstHandle, GSHandle sectHdl, GS::UniString*)
{
    if (a == nullptr || b == nullptr || sectHdl == nullptr)
        return APIERR_BADPARS;
    host::LibPartData data;
    if (libPart != nullptr) {
        // The record supplies only the two detail flags, through its index. With no record or an
        // index that has no loaded part, the flags keep their initial values and the call goes on.
        if (const host::LibPart* part = host::Libraries ().FindByIndex (libPart->index)) {
            data.fixSize = part->data.fixSize;
            data.autoHotspot = part->data.autoHotspot;
        }
    }
    std::string error;
    if (host::ReadParamHandle (addPars, data.params, error) != NoError)
        return APIERR_BADPARS;
    data.a = *a;
    data.b = *b;
    return BytesIntoHandle (host::ParamSectionText (data), sectHdl);
}

// Reads the section in the handle, replaces its two detail flags and writes it back to the same
// handle. Sizes and parameters pass through the parsed data, and no loaded part is involved.
GSErrCode ACAPI_LibraryPart_SetDetails_ParamDef (const API_LibPart*, GSHandle paramHdl, const API_LibPartDetails* details)
{
    if (paramHdl == nullptr || details == nullptr)
        return APIERR_BADPARS;
    host::LibPartData data;
    std::string error;
    // The old content is parsed completely before the handle is resized, so a section that cannot
    // be read is left as it was.
    if (!host::ParamSectionFromText (HandleBytes (paramHdl), data, error))
        return APIERR_BADPARS;
    data.fixSize = details->fixSize;
    data.autoHotspot = details->autoHotspot;
    return BytesIntoHandle (host::ParamSectionText (data), paramHdl);
}

GSErrCode ACAPI_LibraryPart_GetDetails (Int32 libInd, API_LibPartDetails* details)
{
    if (details == nullptr)
        return APIERR_BADPARS;
    host::LibPart* part = nullptr;
    GSErrCode err = PartOf (libInd, part);
    if (err != NoError)
        return err;
    // The record is cleared first, because only two of its fields are filled below.
    std::memset (details, 0, sizeof (*details));
    details->fixSize = part->data.fixSize;
    details->autoHotspot = part->data.autoHotspot;
    return NoError;
}

// Equal ids give 0; the same main GUID with another revision APIERR_NOTEQUALREVISION;
// anything else APIERR_NOTEQUALMAIN. GUID digits compare without regard to case.
GSErrCode ACAPI_LibraryPart_CompareLibPartUnIds (const char* unID1, const char* unID2)
{
    std::string first, second;
    if (unID1 == nullptr || unID2 == nullptr || !FieldText (unID1, API_UnIdLen, first) || !FieldText (unID2, API_UnIdLen, second))
        return APIERR_BADPARS;
    // The form is checked before MainGuidOf takes an id apart.
    if (!host::IsWellFormedUnId (first) || !host::IsWellFormedUnId (second))
        return APIERR_BADPARS;
    first = UpperCase (first);
    second = UpperCase (second);
    if (first == second)
        return NoError;
    // The ids are known to differ at this point, so equal main GUIDs leave only the revision as
    // the difference.
    return host::MainGuidOf (first) == host::MainGuidOf (second) ? APIERR_NOTEQUALREVISION : APIERR_NOTEQUALMAIN;
}

// ---------------------------------------------------------------- creating parts

GSErrCode ACAPI_LibraryManagement_OverwriteLibPart (bool overwrite)
{
    // Create and Save both consult this setting when a part with the same unique id is already
    // loaded.
    host::Libraries ().SetOverwrite (overwrite);
    return NoError;
}

// Begins a part that lives in the library manager until Save succeeds. Sections are added in
// between, either in one step with AddSection or piece by piece with NewSection, WriteSection and
// EndSection.
GSErrCode ACAPI_LibraryPart_Create (const API_LibPart* libPart)
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    host::LibraryManager& libs = host::Libraries ();
    // Only one part can be in the making, and one that was never saved blocks the next.
    if (libs.Creation ())
        return APIERR_NESTING;
    host::PartInProgress creation;
    host::LibPartData& data = creation.data;
    if (libPart->typeID < APILib_SpecID || libPart->typeID > APILib_SkylightID)
        return APIERR_BADPARS;
    data.type = libPart->typeID;
    // The name is required. An empty file name is accepted, and an empty id is filled in below,
    // but all three must end inside their fields.
    if (!FieldText (libPart->docu_UName, API_UniLongNameLen, data.name) || data.name.empty () ||
        !FieldText (libPart->file_UName, API_UniLongNameLen, data.fileName) ||
        !FieldText (libPart->ownUnID, API_UnIdLen, data.unId))
        return APIERR_BADPARS;
    // A part without an id gets two fresh GUIDs in the form {main}-{revision}.
    if (data.unId.empty ())
        data.unId = "{" + GS::Guid::Generate ().ToString () + "}-{" + GS::Guid::Generate ().ToString () + "}";
    if (!host::IsWellFormedUnId (data.unId))
        return APIERR_BADPARS;
    // Refuses a duplicate early. Save checks again, because the loaded libraries or the overwrite
    // setting may have changed by then.
    if (libs.FindByUnId (data.unId) != nullptr && !libs.Overwrite ())
        return APIERR_NAMEALREADYUSED;
    data.placeable = libPart->isPlaceable;
    // The location itself is kept, not the pointer, so the caller's record is not needed after
    // this call.
    if (libPart->location != nullptr)
        creation.target = *libPart->location;
    // Stored only after the checks have passed, so a refused call leaves no part in the making.
    libs.Creation () = creation;
    return NoError;
}

GSErrCode ACAPI_LibraryPart_NewSection (const API_LibPartSection* section)
{
    if (section == nullptr)
        return APIERR_BADPARS;
    auto& creation = host::Libraries ().Creation ();
    if (!creation)
        return APIERR_GENERAL;
    // Sections do not nest: the open one must be ended before another starts.
    if (creation->sectionOpen)
        return APIERR_NESTING;
    creation->sectionOpen = true;
    // The section starts empty and stays outside the part's list until EndSection.
    creation->section = {section->sectType, section->subIdent, std::string ()};
    return NoError;
}

// Can be called repeatedly for one section; the pieces are joined in call order.
GSErrCode ACAPI_LibraryPart_WriteSection (Int32 nByte, GSConstPtr data)
{
    auto& creation = host::Libraries ().Creation ();
    if (!creation || !creation->sectionOpen)
        return APIERR_GENERAL;
    // A count of 0 is valid even with a null pointer and adds nothing.
    if (nByte < 0 || (nByte > 0 && data == nullptr))
        return APIERR_BADPARS;
    // The length is passed along, so zero bytes inside the data are kept. The empty literal only
    // replaces a null pointer, for which the count is 0.
    creation->section.data.append (data == nullptr ? "" : data, static_cast<size_t> (nByte));
    return NoError;
}

namespace {
// Type and subIdent together identify a section. A second one with the same pair takes the place
// of the first, so the list holds no duplicates.
void PutSection (host::PartInProgress& creation, const host::LibPartSection& section)
{
    for (host::LibPartSection& s : creation.data.sections) {
        if (s.type == section.type && s.subIdent == section.subIdent) {
            s = section;
            return;
        }
    }
    creation.data.sections.push_back (section);
}
} // namespace

GSErrCode ACAPI_LibraryPart_EndSection ()
{
    auto& creation = host::Libraries ().Creation ();
    if (!creation || !creation->sectionOpen)
        return APIERR_GENERAL;
    // Only now does the section become part of the data, replacing an earlier one of the same type
    // and subIdent.
    PutSection (*creation, creation->section);
    creation->sectionOpen = false;
    return NoError;
}

// Adds a complete section in one step. It is refused while a section from NewSection is still
// open.
GSErrCode ACAPI_LibraryPart_AddSection (const API_LibPartSection* section, GSConstHandle sectionHdl, const GS::UniString* sectionStr)
{
    std::string content;
    if (section == nullptr || !SectionContent (sectionHdl, sectionStr, content))
        return APIERR_BADPARS;
    auto& creation = host::Libraries ().Creation ();
    if (!creation)
        return APIERR_GENERAL;
    if (creation->sectionOpen)
        return APIERR_NESTING;
    PutSection (*creation, {section->sectType, section->subIdent, content});
    return NoError;
}

// Finishes the part being created: its parameter section gives its sizes, details and
// parameters. With a location (the one given here, else the one given to Create) the
// part is written there as a library file of its own and that library is added;
// otherwise it goes into the embedded library.
GSErrCode ACAPI_LibraryPart_Save (API_LibPart* libPart)
{
    host::LibraryManager& libs = host::Libraries ();
    auto& creation = libs.Creation ();
    if (!creation)
        return APIERR_GENERAL;
    // A section still open would be missing from the saved part, so it has to be ended first.
    if (creation->sectionOpen)
        return APIERR_NESTING;
    // Works on a copy, so an error below leaves the part in the making with its sections, and Save
    // can be called again.
    host::LibPartData data = creation->data;
    auto paramSection = std::find_if (data.sections.begin (), data.sections.end (),
                                      [] (const host::LibPartSection& s) { return s.type == API_SectParamDef; });
    if (paramSection != data.sections.end ()) {
        // The text is copied out before the erase, which invalidates the iterator. The section
        // itself is removed because its content goes into the data, from which it is generated
        // again when asked for.
        const std::string text = paramSection->data;
        data.sections.erase (paramSection);
        std::string error;
        if (!host::ParamSectionFromText (text, data, error))
            return APIERR_BADPARS;
    }
    // The same test as in Create, made against what is loaded now. It comes before the file is
    // written.
    if (libs.FindByUnId (data.unId) != nullptr && !libs.Overwrite ())
        return APIERR_NAMEALREADYUSED;
    // A part must be one a library file can hold and load back (names without control
    // characters, texts in UTF-8, values in bounds): nothing is written or put otherwise.
    {
        host::LibraryFileData file, check;
        file.parts.push_back (data);
        std::string error;
        // The part is written as library text in memory and parsed again; if that fails, the
        // saving stops here.
        if (!host::ParseLibraryText (host::LibraryText (file), check, error))
            return APIERR_BADPARS;
    }
    std::optional<IO::Location> target = creation->target;
    if (libPart != nullptr && libPart->location != nullptr)
        target = *libPart->location;
    const host::LibPart* saved = nullptr;
    if (target) {
        host::LibraryFileData file;
        file.parts.push_back (data);
        std::string error;
        // The file is written before the loaded libraries are touched, so a failed write leaves
        // them unchanged.
        if (!host::WriteLibraryFile (target->ToStdPath (), file, error))
            return APIERR_GENERAL;
        if (libs.FindByUnId (data.unId) != nullptr)
            saved = &libs.PutPart (data);    // replaces the loaded part's data
        else if (GSErrCode err = libs.Add (*target); err != NoError)
            return err;
        // After an added library the part is looked up by its id, since Add returns only an error
        // code.
        if (saved == nullptr)
            saved = libs.FindByUnId (data.unId);
    } else {
        saved = &libs.PutPart (data);
    }
    // The creation ends only after the part is in place. The earlier error returns keep it, and a
    // new Create is refused until a Save succeeds.
    creation.reset ();
    // The record is optional. Its location is left alone, as it may be the one the caller passed
    // in.
    if (libPart != nullptr && saved != nullptr)
        FillLibPart (*saved, *libPart, false);
    return NoError;
}

// Adds the library file the record's location names and fills the record from the
// part of its unique id, or from the file's first part.
GSErrCode ACAPI_LibraryPart_Register (API_LibPart* libPart)
{
    if (libPart == nullptr || libPart->location == nullptr)
        return APIERR_BADPARS;
    std::string unId;
    // The id is read before the library is added, so an unusable record does not change the loaded
    // libraries.
    if (!FieldText (libPart->ownUnID, API_UnIdLen, unId))
        return APIERR_BADPARS;
    host::LibraryManager& libs = host::Libraries ();
    GSErrCode err = libs.Add (*libPart->location);
    if (err != NoError)
        return err;
    const host::LibPart* found = nullptr;
    for (const host::LibPart* part : libs.Parts ()) {
        // Only parts of the library just named count, so the same id in another library is not
        // taken. An empty id accepts the first part of this one.
        const bool ofLibrary = libs.LibraryOf (*part).location == *libPart->location;
        if (ofLibrary && (unId.empty () || part->data.unId == unId)) {
            found = part;
            break;
        }
    }
    if (found == nullptr)
        return APIERR_MISSINGDEF;
    FillLibPart (*found, *libPart, false);
    return NoError;
}

// ---------------------------------------------------------------- object settings dialog

// Nobody sits at the dialog: it is accepted as shown (the tool's defaults, or the part
// that the subtype id names) unless the session answered it otherwise (cancelled, or
// another part picked).
GSErrCode ACAPI_Dialog_ObjectSettings (API_ObjectSettingsPars* objectSettingsPars)
{
    if (objectSettingsPars == nullptr)
        return APIERR_BADPARS;
    std::string subtype;
    if (!FieldText (objectSettingsPars->subtypeID, API_UnIdLen, subtype))
        return APIERR_BADPARS;
    host::LibraryManager& libs = host::Libraries ();
    const host::LibraryManager::ObjectSettingsAnswer answer = libs.NextObjectSettingsAnswer ();
    // A cancelled dialog returns before the caller's record is touched.
    if (!answer.accept)
        return APIERR_CANCEL;
    // A part picked in the answer overrides the subtype the caller asked for.
    if (!answer.chosenUnId.empty ())
        subtype = answer.chosenUnId;
    const host::LibPart* part = subtype.empty () ? nullptr : libs.FindByUnId (subtype);
    // An empty subtype is fine and means the tool's defaults; an id that names no loaded part is
    // an error.
    if (!subtype.empty () && part == nullptr)
        return APIERR_MISSINGDEF;
    API_Element element;
    API_ElementMemo memo;
    std::memset (&element, 0, sizeof (element));
    std::memset (&memo, 0, sizeof (memo));
    // An unset type is treated as the object tool.
    element.header.type = objectSettingsPars->type.typeID == API_ZombieElemID ? API_ElemType (API_ObjectID)
                                                                              : objectSettingsPars->type;
    GSErrCode err = HostImpl::ACAPI_Element_GetDefaults (&element, &memo);
    if (err != NoError)
        return err;
    // The parameters are taken out of the memo so that disposing of it below does not free them.
    // They are handed to the caller at the end.
    API_AddParType** params = memo.params;
    memo.params = nullptr;
    if (part != nullptr) {
        // The part's own parameters replace the defaults, whose handle must be released before the
        // variable is used again.
        host::FreeParamHandle (&params);
        err = host::MakeParamHandle (part->data.params, &params);
        // The library index is written only for objects, because it belongs to the object part of
        // the element record.
        if (err == NoError && element.header.type.typeID == API_ObjectID)
            element.object.libInd = part->index;
    }
    // Comes before the error test so that the rest of the memo is released on success and on
    // failure.
    HostImpl::ACAPI_DisposeElemMemoHdls (&memo);
    if (err != NoError)
        return err;
    // The record is filled only when everything has succeeded. The parameter handle now belongs to
    // the caller.
    objectSettingsPars->element = element;
    objectSettingsPars->addPars = params;
    return NoError;
}

} // namespace HostImpl
