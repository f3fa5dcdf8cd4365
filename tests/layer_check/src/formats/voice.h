#include <screen/view.h>
#include <vector>
#include "core/model.h"
