#pragma once

namespace Kite {

// A service that a higher layer offers to the layers below it. The lower
// layer declares the interface (deriving from Installable<Interface>), the
// application implements it and installs its one instance at start; a test
// installs a small implementation of its own. Installed() is null while
// nothing is installed: callers then do what they do without an
// application.
template <class Interface>
class Installable {
public:
    static Interface* Installed() { return sInstalled; }
    static void Install(Interface* service) { sInstalled = service; }
    // Removes the service, but only while it is the one installed.
    static void Uninstall(const Interface* service)
    {
        if (sInstalled == service)
            sInstalled = nullptr;
    }

protected:
    Installable() = default;
    // Virtual, so that every interface has a virtual destructor.
    virtual ~Installable() = default;
    Installable(const Installable&) = default;
    Installable& operator=(const Installable&) = default;

private:
    static inline Interface* sInstalled = nullptr;
};

// Installs a service, or uninstalls it (while it is the one installed), so
// that one list of services serves both the start and the end of their
// provider.
template <class Interface>
void PlaceService(Interface* service, bool install)
{
    if (install)
        Interface::Install(service);
    else
        Interface::Uninstall(service);
}

// The same for one provider of several services.
template <class... Interfaces, class Provider>
void PlaceServices(Provider* provider, bool install)
{
    (PlaceService<Interfaces>(provider, install), ...);
}

} // namespace Kite
