// Feeds arbitrary bytes to the layout loader and the layout helper: whatever the file says, the loader must
// return a tree or null with exactly one log line of its own, never crash, hang or leak.
#include "ve/base/AutoreleasePool.h"
#include "ve/base/Log.h"
#include "ve/scene/Node.h"
#include "ve/ui/Helper.h"
#include "ve/ui/LayoutReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
int g_layoutLines = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Thousands of runs a second: the lines are counted, not printed.
    ve::setLogSink([](const ve::LogRecord& record) { g_layoutLines += record.tag == "layout"; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    g_layoutLines = 0;
    ve::Node* root = ve::ui::LayoutReader::createNodeWithString(text, "fuzz.csb");
    // A refused file is reported in one line; a tree comes with none (missing pictures are the caches' to log).
    if (g_layoutLines != (root ? 0 : 1))
        std::abort();
    if (root) {
        for (float width : {1000.0f, 1750.0f}) {
            root->setContentSize({width, 750});
            ve::ui::Helper::doLayout(root);
        }
    }
    ve::AutoreleasePool::current().drain();
    return 0;
}
