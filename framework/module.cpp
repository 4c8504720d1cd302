#include "module.h"

// Service 15 is the host's PanelHost table; the host writes the pointer after loading.
extern "C" {
GAUGE_EXPORT gauge::ImportEntry ImportTable[2] = {
    {gauge::panel_services_id, nullptr},
    {0, nullptr},
};
}

// The library entry routine of the .gau reports success and does nothing else.
#if defined(_WIN32)
extern "C" int GAUGE_CALL DllMain(void*, unsigned long, void*) { return 1; }
#endif
