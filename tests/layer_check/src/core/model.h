/*
 * Groups two callbacks without arguments or results as plain function pointers.
 */
#include "platform/dos.h"
#include "screen/view.h"

struct ModelHooks {
  void (*progress_show)();
  void (*redraw)();
};
