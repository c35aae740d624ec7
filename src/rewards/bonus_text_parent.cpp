/*
 * Defines the shared reference that on_create points at the newest marker.
 */
#include "rewards/bonus_text_parent.h"

tl::Ref<BonusTextParent> BonusTextParent::instance;
