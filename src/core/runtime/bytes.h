#pragma once
#include <string>

namespace tolmo {

using Bytes = std::string;  // raw file contents

}  // namespace tolmo
