#pragma once

#include "sdk/analytics/named_enum.h"

// The kinds of item a reward credits or a purchase spends. The member names
// are sent to analytics as they are ("ticket" keeps its lower case).
#define RINGSTEP_ITEM_RESOURCE_TYPE(X) X(None, 0) X(ticket, 1) X(Diamond, 2) X(Skin, 3) X(Step, 4) X(Tube, 5)
RINGSTEP_NAMED_ENUM(, ItemResourceType, RINGSTEP_ITEM_RESOURCE_TYPE)
#undef RINGSTEP_ITEM_RESOURCE_TYPE
