/*
 * Turns text into a printable digest and returns traceback messages unchanged, as a fresh copy.
 */
#include "shell/foundation/StringHelper.h"

#include "shell/foundation/HexText.h"
#include "shell/foundation/Md5.h"

std::string StringHelper::GetMD5(std::string_view msg) {
    return HexText::Lower(Md5::Of(msg));
}

std::string StringHelper::ReplaceTraceBack(std::string_view msg) {
    return std::string(msg);
}
