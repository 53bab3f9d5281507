#pragma once

#include <string>
#include <string_view>

#include "engine/text/DecimalNumber.h"

namespace Engine {

// A custom numeric pattern such as "0.00", "#,##0", "00", "0.0%", "#,##0,", "0.0E+00" or
// "#;(#);zero": '0' and '#' digit places, '.', ',' (grouping, or scaling by 1000 right before the
// point), '%', 'E'/'e' exponents, '\' escapes, quoted literals and up to three ';' sections.
// The number arrives with all the digits the type gives (15 significant for double, 7 for float)
// and is rounded half away from zero to the places the pattern has.
class CustomNumberFormat {
  public:
    static std::string Apply(const DecimalNumber& number, std::string_view pattern);
};

}  // namespace Engine
