#include "data/data_file.h"

#include "io/text_file.h"

namespace data {

runtime::ErrorCode ProbeReadable(const std::string& path) {
    try {
        io::TextFile file(path);
    } catch (const runtime::RuntimeError& e) {
        return e.code;
    }
    return runtime::ErrorCode::None;
}

}  // namespace data
