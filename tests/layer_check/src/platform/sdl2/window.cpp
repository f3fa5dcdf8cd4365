#include <SDL.h>
#include "platform/backend.h"
