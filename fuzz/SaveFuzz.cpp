// Fuzzes the save-file reader: no input may crash it, read out of bounds,
// allocate without limit or hang; and whatever it accepts, the writer writes
// back in the canonical layout, which reads as the same record.
#include "data/NrbfFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Nrbf = Brindlecap::BCLocalDataManager::Nrbf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto restored = Nrbf::Restore({data, size});
    if (!restored.data) {
        if (restored.error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    auto written = Nrbf::Save(*restored.data);
    auto again = Nrbf::Restore(written);
    if (!again.data || !again.data->SameValues(*restored.data) || Nrbf::Save(*again.data) != written)
        std::abort();
    return 0;
}
