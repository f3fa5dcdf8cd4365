#include "platform/dos.h"
#include "screen/view.h"
