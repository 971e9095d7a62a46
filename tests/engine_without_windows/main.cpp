// The payment engine alone: this program links only its library (every file of
// it, not just what it calls) and nothing of the widgets, printing or sound. It
// spreads a group payment, which needs no server, and checks that none of
// those libraries was loaded with it.
#include "fees/payments/engine/GroupShares.h"

#include <QList>

#include <cstdio>
#include <cstring>
#include <link.h>

namespace {

const char* const windowedLibraries[] = {"libQt6Widgets", "libQt6PrintSupport", "libQt6Multimedia"};

// The first windowed library among those loaded into this process, or none.
const char* loadedWindowedLibrary()
{
    static const char* found = nullptr;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            for (const char* name : windowedLibraries) {
                if (info->dlpi_name && std::strstr(info->dlpi_name, name)) {
                    found = name;
                    return 1;
                }
            }
            return 0;
        },
        nullptr);
    return found;
}

} // namespace

int main()
{
    // Three students owing 100 francs each share 100 francs: 33 each, the
    // franc kept back by the rounding to the last of them.
    const QList<Cents> shares = ProportionalShares({10000, 10000, 10000}, 10000);
    const QList<Cents> expected{3300, 3300, 3400};
    if (shares != expected) {
        std::fprintf(stderr, "unexpected proportional shares\n");
        return 1;
    }
    if (const char* library = loadedWindowedLibrary()) {
        std::fprintf(stderr, "the engine loaded %s\n", library);
        return 1;
    }
    return 0;
}
