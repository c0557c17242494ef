#include "ads/j_ads.hpp"

engine::Ref<JAds> JAds::create() { return engine::makeObject<JAds>(); }

bool JAds::init() { return Layer::init(); }

void JAds::loadAd(engine::Layer* host) {
    if (host) host->addChild(this, 50);
}
