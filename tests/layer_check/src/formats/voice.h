#include "core/model.h"
#include <screen/view.h>
#include <vector>
