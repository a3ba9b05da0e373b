#include "web/bridge/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(PictureSweepValues, AreAtMostCountOfTheTablesValues) {
  EXPECT_EQ(sweep_values({0, 1, 0.1}, 100),
            (std::vector<double>{0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5,
                                 0.6, 0.7, 0.7999999999999999,
                                 0.8999999999999999, 0.9999999999999999}));
  EXPECT_EQ(sweep_values({0, 1, 0.1}, 3), (std::vector<double>{0, 0.1, 0.2}));
  EXPECT_EQ(sweep_values({2, 2, 1}, 10), std::vector<double>{});
  EXPECT_EQ(sweep_values({0, 10, 0}, 2), (std::vector<double>{0, 0}));
}

// The sum in the neuron's order: the bias first, so 1 + 1e16 is lost.
TEST(CellSum, IsTheNeuronsSumAndOutput) {
  EXPECT_EQ(cell_sum({1, 1, 1}, {1e16, -1e16}), 0);
  EXPECT_EQ(cell_output({1, 1, 1}, {1e16, -1e16}), 0);
  EXPECT_EQ(cell_sum({1, -1, 0.25}, {0.5, 2}), -1.25);
  EXPECT_EQ(cell_output({1, -1, 0.25}, {0.5, 2}), -1);
  EXPECT_EQ(cell_output({1, 1, -1}, {1, 0.5}), 1);
  EXPECT_TRUE(std::isnan(cell_sum({1, 1, 0}, {HUGE_VAL, -HUGE_VAL})));
  EXPECT_EQ(cell_output({1, 1, 0}, {HUGE_VAL, -HUGE_VAL}), -1);
}

TEST(PictureExtent, HalfAnIncrementBeyondTheFirstAndLastCells) {
  const Extent extent = picture_extent(-1, 1, 0.5);
  EXPECT_TRUE(extent.drawn);
  EXPECT_EQ(extent.low, -1.25);
  EXPECT_EQ(extent.high, 1.25);
  EXPECT_FALSE(picture_extent(0, 0, 0).drawn);
  EXPECT_FALSE(picture_extent(-1.7e308, 1.7e308, 1e308).drawn);
}

TEST(DecisionLine, EndsWhereTheLineLeavesThePicture) {
  const struct {
    NeuronValues neuron;
    double low, high;
    bool drawn;
    Inputs from, to;
  } kCases[] = {
      // x0 + x1 = 0 over [-1.25, 1.25]: corner to corner.
      {{1, 1, 0}, -1.25, 1.25, true, {-1.25, 1.25}, {1.25, -1.25}},
      // AND's x0 + x1 = 1.5 over [-0.5, 1.5].
      {{1, 1, -1.5}, -0.5, 1.5, true, {0, 1.5}, {1.5, 0}},
      // x0 = 0.5, upright: the end of smaller input 1 first.
      {{2, 0, -1}, -0.5, 1.5, true, {0.5, -0.5}, {0.5, 1.5}},
      // -(0 + 0) / w is -0: the ends are points, written 0.
      {{0, -1, 0}, -1, 1, true, {-1, 0}, {1, 0}},
      {{1, 1, -10}, -1, 1, false, {}, {}},
      {{0, 0, 1}, -1, 1, false, {}, {}},
      // Through a corner only.
      {{1, 1, -2}, -1, 1, false, {}, {}},
  };
  for (const auto& c : kCases) {
    const DecisionLine line = decision_line(c.neuron, c.low, c.high);
    EXPECT_EQ(line.drawn, c.drawn) << c.neuron[0] << " " << c.neuron[1];
    if (line.drawn && c.drawn) {
      EXPECT_EQ(line.from, c.from) << c.neuron[0] << " " << c.neuron[1];
      EXPECT_EQ(line.to, c.to) << c.neuron[0] << " " << c.neuron[1];
      for (const double end :
           {line.from[0], line.from[1], line.to[0], line.to[1]}) {
        EXPECT_FALSE(end == 0 && std::signbit(end)) << c.neuron[0];
      }
    }
  }
}

// The words beside the picture: the line's equation and where it crosses
// the axes, or why there is none on the picture.
TEST(LineWords, GiveTheEquationOrWhyThereIsNoLine) {
  const struct {
    NeuronValues neuron;
    double low, high;
    const char* words;
  } kCases[] = {
      {{1, 1, -1.5},
       -0.5,
       1.5,
       "The line (-1.5) + 1 \u00d7 input 0 + 1 \u00d7 input 1 = 0: it "
       "crosses input 1 = 0 where input 0 is 1.5, and it crosses input 0 = 0 "
       "where input 1 is 1.5."},
      {{2, 0, -1},
       -0.5,
       1.5,
       "The line (-1) + 2 \u00d7 input 0 + 0 \u00d7 input 1 = 0: it crosses "
       "input 1 = 0 where input 0 is 0.5, and it never meets input 0 = 0."},
      {{0, -1, 0},
       -1,
       1,
       "The line 0 + 0 \u00d7 input 0 + (-1) \u00d7 input 1 = 0: it is the "
       "line input 1 = 0, and it crosses input 0 = 0 where input 1 is 0."},
      {{0, 0, -1},
       -1,
       1,
       "No line: both weights are 0, so the sum is the bias, -1, at every "
       "cell."},
      // x0 + x1 = 10 lies below and to the right of [-1.25, 1.25]^2.
      {{1, 1, -10},
       -1.25,
       1.25,
       "The line (-10) + 1 \u00d7 input 0 + 1 \u00d7 input 1 = 0 passes "
       "below and to the right of the picture, so every cell of it is on the "
       "side where the sum is below zero."},
      // x0 = -5: above it, where the sum x0 + 5 is above zero.
      {{1, 0, 5},
       -1.25,
       1.25,
       "The line 5 + 1 \u00d7 input 0 + 0 \u00d7 input 1 = 0 passes above "
       "the picture, so every cell of it is on the side where the sum is "
       "above zero."},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(line_words(c.neuron, c.low, c.high), c.words) << c.words;
  }
}

TEST(WeightArrow, StartsOnTheLineAndPointsWhereTheSumIsAboveZero) {
  // x0 + x1 = 0 from corner to corner of [-1, 1]^2: from the centre, a
  // tenth of the side (0.2) along (1, 1) / sqrt(2).
  const WeightArrow arrow = weight_arrow({1, 1, 0}, -1, 1);
  ASSERT_TRUE(arrow.drawn);
  EXPECT_EQ(arrow.from, (Inputs{0, 0}));
  EXPECT_DOUBLE_EQ(arrow.to[0], 0.2 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(arrow.to[1], 0.2 / std::sqrt(2.0));
  EXPECT_GT(cell_sum({1, 1, 0}, arrow.to), 0);
  // -2 x1 + 1 = 0, x1 = 0.5 upright over [0, 2]: towards smaller x1.
  const WeightArrow down = weight_arrow({0, -2, 1}, 0, 2);
  ASSERT_TRUE(down.drawn);
  EXPECT_EQ(down.from, (Inputs{1, 0.5}));
  EXPECT_EQ(down.to, (Inputs{1, 0.3}));
  EXPECT_FALSE(weight_arrow({1, 1, -10}, -1, 1).drawn);
  EXPECT_FALSE(weight_arrow({0, 0, 1}, -1, 1).drawn);
}

// AND's line x0 + x1 = 1.5 across [-0.5, 1.5]^2 in four parts a side: the
// centres are -0.25, 0.25, 0.75 and 1.25.
TEST(FineOutputs, AreTheNeuronsOutputsAcrossThePicture) {
  EXPECT_EQ(fine_outputs({1, 1, -1.5}, -0.5, 1.5, 4),
            (std::vector<double>{-1, -1, -1, -1,  //
                                 -1, -1, -1, 0,   //
                                 -1, -1, 0, 1,    //
                                 -1, 0, 1, 1}));
}

}  // namespace
