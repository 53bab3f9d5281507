/*
 * Renders one format argument by visiting its variant with the requested format. Each numeric
 * alternative goes to the NumberFormatter call for its type, while the others return their text
 * directly. A signed value passes its original bit width along, which hexadecimal output needs for
 * negatives.
 */
#include "engine/text/FormatArg.h"

#include "engine/text/NumberFormatter.h"

namespace Engine {

namespace {

// Text, bool and null ignore the format string, as non-numeric arguments do in .NET.
struct Render {
    std::string_view format;

    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool value) const { return value ? "True" : "False"; }
    std::string operator()(const FormatArg::Signed& value) const {
        return NumberFormatter::FormatSigned(value.value, value.bits, format);
    }
    std::string operator()(std::uint64_t value) const {
        return NumberFormatter::FormatUnsigned(value, format);
    }
    std::string operator()(float value) const { return NumberFormatter::FormatFloat(value, format); }
    std::string operator()(double value) const { return NumberFormatter::FormatDouble(value, format); }
    std::string operator()(std::string_view text) const { return std::string(text); }
    std::string operator()(const std::string& text) const { return text; }
};

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
    // Render keeps only a view of the format, which is enough because the visit finishes within
    // this call.
    return std::visit(Render{format}, value_);
}

}  // namespace Engine
