/*
 * Defines the panel's static instance and its shared valX, starting at zero.
 */
#include "training/input_panel.h"

tl::Ref<InputPanel> InputPanel::instance;
float InputPanel::valX = 0;
