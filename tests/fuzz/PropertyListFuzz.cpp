// Any bytes: the reader gives a whole tree or nothing, and what it gives can be written out again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    auto value = engine::PropertyList::parse(std::span(data, size), "fuzz");
    if (value) (void)engine::PropertyList::serialize(*value);
    return 0;
}
