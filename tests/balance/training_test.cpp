// Training rewards the gesture the guide teaches: holding the screen earns clearly more
// than leaving it alone, for every position, and rapid taps are not the best way to train.
#include <gtest/gtest.h>

#include <map>

#include "sim/training_rates.h"

TEST(TrainingRates, HoldingEarnsClearlyMoreThanIdlingAndTappingIsNotTheWay) {
    const std::vector<TrainingRate> rates = measure_training(2, 1, 2);
    std::map<PositionEnum, std::map<std::string, double>> by;
    for (const TrainingRate& r : rates) by[r.position][r.gesture.name] = r.expPerMinute;
    ASSERT_EQ(by.size(), 4u);
    for (auto& [position, rate] : by) {
        SCOPED_TRACE(static_cast<int>(position));
        SCOPED_TRACE(testing::Message() << "exp a minute: idle " << rate["idle"] << ", holding " << rate["holding"]
                                        << ", taught " << rate["taught"] << ", taps " << rate["taps"]);
        EXPECT_GE(rate["holding"], 1.5 * rate["idle"]);
        EXPECT_GE(rate["taught"], 1.5 * rate["idle"]);
        EXPECT_LT(rate["taps"], rate["holding"]);
        EXPECT_LT(rate["taps"], rate["taught"]);
    }
}
