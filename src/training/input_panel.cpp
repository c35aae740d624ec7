/*
 * Holds the per-thread storage of the instance and of valX, which starts at 0.
 */
#include "training/input_panel.h"

thread_local tl::Ref<InputPanel> InputPanel::instance;
thread_local float InputPanel::valX = 0;
