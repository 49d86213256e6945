// Feeds arbitrary bytes to the layout loader and the layout helper: whatever the file says, the loader must
// return a tree or null with one log line, never crash, hang or leak.
#include "ve/base/AutoreleasePool.h"
#include "ve/base/Log.h"
#include "ve/scene/Node.h"
#include "ve/ui/Helper.h"
#include "ve/ui/LayoutReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Thousands of runs a second: the log lines would only slow them down.
    ve::setLogSink([](const ve::LogRecord&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ve::Node* root = ve::ui::LayoutReader::createNodeWithString(text, "fuzz.csb")) {
        for (float width : {1000.0f, 1750.0f}) {
            root->setContentSize({width, 750});
            ve::ui::Helper::doLayout(root);
        }
    }
    ve::AutoreleasePool::current().drain();
    return 0;
}
