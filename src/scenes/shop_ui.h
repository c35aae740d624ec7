#pragma once
// The shop's screens on the squad screen: the market with its four offers, the buy
// prompt and the purchase screen.
namespace tl {
class Object;
}

void build_shop(tl::Object& ui);
