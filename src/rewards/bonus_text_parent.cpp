/*
 * Holds each thread's reference to the last BonusTextParent created.
 */
#include "rewards/bonus_text_parent.h"

thread_local tl::Ref<BonusTextParent> BonusTextParent::instance;
