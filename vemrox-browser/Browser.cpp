/*
 * Keeps web pages registered by dialog GUID and forwards each page's calls to its controller.
 * CreateInstance comes first; GetInstance then gives a pointer that the registry owns and that
 * must not be used after FreeAll. Closing a page leaves it registered, so it can still be found by
 * its GUID.
 */
#include "Browser.hpp"

#include <vector>

#include "BrowserController.hpp"
#include "BrowserDlgModal.hpp"
#include "BrowserDlgModeless.hpp"
#include "BrowserObservers.hpp"
#include "BrowserWrapper.hpp"

namespace vemrox {

GuidRegistry<Browser> Browser::m_instances;
GS::FastLock Browser::m_instancesLock;

Browser::Browser (const BrowserOptions& options)
    : controller (new BrowserController (options))
{
}

// Defaulted here rather than in the header, where BrowserController is only declared: unique_ptr
// needs the full class to delete it.
Browser::~Browser () = default;

void Browser::CreateInstance (const BrowserOptions& options)
{
    // Held over both the check and the addition, so two concurrent calls cannot each register a
    // page for one GUID.
    GS::Guard<GS::FastLock> guard (m_instancesLock);
    if (!m_instances.Contains (options.GetDlgGuid ()))
        m_instances.Add (options.GetDlgGuid (), GS::Ref<Browser> (new Browser (options)));
}

Browser* Browser::GetInstance (const GS::Guid& dlgGuid)
{
    return m_instances.Get (dlgGuid);
}

bool Browser::HasInstance (const GS::Guid& dlgGuid)
{
    return m_instances.Contains (dlgGuid);
}

bool Browser::IsPageOpen (const GS::Guid& dlgGuid)
{
    const Browser* instance = GetInstance (dlgGuid);
    // An unregistered GUID gives false, just like a registered page whose dialog is closed.
    return instance != nullptr && instance->controller != nullptr && instance->controller->IsOpen ();
}

void Browser::CloseAll ()
{
    GS::Guard<GS::FastLock> guard (m_instancesLock);
    for (const GS::Guid& guid : m_instances.Guids ()) {
        Browser* instance = m_instances.Get (guid);
        if (instance != nullptr && instance->controller != nullptr)
            instance->controller->Close ();
    }
}

void Browser::FreeAll ()
{
    CloseAll ();
    std::vector<GuidRegistry<Browser>::Entry> instances;
    {
        GS::Guard<GS::FastLock> guard (m_instancesLock);
        // Moves the entries out under the lock, so the registry is already empty when the pages
        // are destroyed.
        instances = m_instances.TakeAll ();
    }
    // The pages go outside the lock: a controller's clean-up takes the dialog registries'.
    instances.clear ();
    BrowserDlgModalBase::DeleteAllInstances ();
    BrowserDlgModelessBase::DeleteAllInstances ();
    BrowserObservers::Free ();
    BrowserWrapper::Unload ();
}

GSErrCode Browser::Show (const GS::UniString& url)
{
    return controller != nullptr ? controller->Show (url) : APIERR_GENERAL;
}

void Browser::Hide ()
{
    // Without a controller this and the calls below do nothing, and GetUrl gives an empty text.
    if (controller != nullptr)
        controller->Hide ();
}

void Browser::Close ()
{
    if (controller != nullptr)
        controller->Close ();
}

void Browser::Reload ()
{
    if (controller != nullptr)
        controller->Reload ();
}

void Browser::LoadUrl (const GS::UniString& url)
{
    if (controller != nullptr)
        controller->LoadUrl (url);
}

GS::UniString Browser::GetUrl () const
{
    return controller != nullptr ? controller->GetUrl () : GS::UniString ();
}

} // namespace vemrox
