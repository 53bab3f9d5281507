#pragma once

#include "shell/foundation/SlistNode.h"

namespace Orvane::List {

// The smallest possible element: a link and nothing else, for chains whose nodes carry no data of their own.
struct SlistLinker : SlistNode<SlistLinker> {};

}  // namespace Orvane::List
