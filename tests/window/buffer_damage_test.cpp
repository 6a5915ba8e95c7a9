// A window shown through buffers in turn (as on Wayland): each buffer catches
// up on what changed while another was shown, and the display is told what
// changed since the buffer it was given last.
#include "platform/window/buffer_damage.hpp"

#include <gtest/gtest.h>

namespace console::platform::window {
namespace {

using Rects = std::vector<PixelRect>;

const PixelRect a{0, 0, 10, 10};
const PixelRect b{20, 0, 10, 10};
const PixelRect c{40, 0, 10, 10};
const PixelRect d{60, 0, 10, 10};
const PixelRect e{80, 0, 10, 10};

TEST(BufferDamage, ANewBufferIsFilledAndToldWhole) {
  BufferDamage damage(2);
  damage.changed({a});
  const auto first = damage.show(0);
  EXPECT_TRUE(first.copyWhole);
  EXPECT_TRUE(first.damageWhole);
  // Then only what changed, in the same buffer.
  damage.changed({b});
  const auto next = damage.show(0);
  EXPECT_FALSE(next.copyWhole);
  EXPECT_EQ(next.copy, Rects{b});
  EXPECT_FALSE(next.damageWhole);
  EXPECT_EQ(next.damage, Rects{b});
}

TEST(BufferDamage, EachBufferCatchesUpOnWhatChangedWhileTheOtherWasShown) {
  BufferDamage damage(2);
  damage.show(0);
  damage.show(1);
  damage.changed({a});
  EXPECT_EQ(damage.show(0).copy, Rects{a});  // buffer 1 is still read by the display
  damage.changed({b});
  const auto second = damage.show(1);
  EXPECT_EQ(second.copy, (Rects{a, b})) << "behind by both";
  EXPECT_EQ(second.damage, Rects{b}) << "the display has a already";
  // No buffer free for c: it goes with d.
  damage.changed({c});
  damage.changed({d});
  const auto third = damage.show(0);
  EXPECT_EQ(third.copy, (Rects{b, c, d}));
  EXPECT_EQ(third.damage, (Rects{c, d}));
}

TEST(BufferDamage, ABufferRenewedOrLongUnusedIsFilledWhole) {
  BufferDamage damage(2);
  damage.show(0);
  damage.show(1);
  damage.changed({e});
  damage.renew(1);  // of a new size
  const auto renewed = damage.show(1);
  EXPECT_TRUE(renewed.copyWhole);
  EXPECT_TRUE(renewed.damageWhole);
  for (int i = 0; i < 100; ++i) {
    damage.changed({a});
    EXPECT_EQ(damage.show(1).copy, Rects{a});
  }
  const auto unused = damage.show(0);
  EXPECT_TRUE(unused.copyWhole) << "buffer 0 missed a hundred changes";
  EXPECT_TRUE(unused.copy.empty());
}

}  // namespace
}  // namespace console::platform::window
