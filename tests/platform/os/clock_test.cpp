#include "platform/os/clock.h"

#include <gtest/gtest.h>

TEST(LocalTime, parses_a_real_date_and_refuses_others) {
  SYSTEMTIME t{};
  ASSERT_TRUE(platform::ParseLocalTime("2005-10-03 13:30:45", t));
  EXPECT_EQ(t.wYear, 2005);
  EXPECT_EQ(t.wMonth, 10);
  EXPECT_EQ(t.wDay, 3);
  EXPECT_EQ(t.wDayOfWeek, 1);  // a Monday
  EXPECT_EQ(t.wHour, 13);
  EXPECT_EQ(t.wMinute, 30);
  EXPECT_EQ(t.wSecond, 45);
  for (const char* bad : {"2005-02-30 00:00:00", "2005-13-01 00:00:00", "2005-10-03 24:00:00",
                          "2005-10-03", "2005-10-03 10:00:00x", "", "yesterday"}) {
    EXPECT_FALSE(platform::ParseLocalTime(bad, t)) << bad;
  }
}

TEST(LocalTime, the_ends_of_the_range_and_the_second_before_1970_are_times) {
  SYSTEMTIME t{};
  // 1969-12-31 23:59:59 is calendar second -1, the value the C library also uses for failure.
  for (const char* good : {"1969-12-31 23:59:59", "1900-01-01 00:00:00", "9999-12-31 23:59:59",
                           "2038-01-19 03:14:08", "2008-02-29 12:00:00"}) {
    EXPECT_TRUE(platform::ParseLocalTime(good, t)) << good;
  }
  ASSERT_TRUE(platform::ParseLocalTime("1969-12-31 23:59:59", t));
  EXPECT_EQ(t.wDayOfWeek, 3);  // a Wednesday
  for (const char* bad : {"10000-01-01 00:00:00", "2009-02-29 00:00:00", "2009-03-05 23:59:60"}) {
    EXPECT_FALSE(platform::ParseLocalTime(bad, t)) << bad;
  }
}

TEST(LocalTime, a_frozen_override_reads_back_exactly_and_crosses_no_dst_gap) {
  SYSTEMTIME start{};
  ASSERT_TRUE(platform::ParseLocalTime("2009-12-31 23:59:59", start));
  ASSERT_TRUE(platform::SetLocalTimeOverride(start, /*frozen=*/true));
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2009);
  EXPECT_EQ(now.wDay, 31);
  EXPECT_EQ(now.wSecond, 59);
  platform::ClearLocalTimeOverride();
}

TEST(LocalTime, a_running_override_advances_with_the_tick_counter) {
  SYSTEMTIME start{};
  ASSERT_TRUE(platform::ParseLocalTime("2009-12-31 23:59:59", start));
  ASSERT_TRUE(platform::SetLocalTimeOverride(start));
  platform::SetTickOffset(1500);  // 1.5 s later: the new year
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2010);
  EXPECT_EQ(now.wMonth, 1);
  EXPECT_EQ(now.wDay, 1);
  EXPECT_EQ(now.wSecond, 0);
  EXPECT_GE(now.wMilliseconds, 500);
  platform::SetTickOffset(0);
  platform::ClearLocalTimeOverride();
}

TEST(TickCounter, wraps_as_a_32_bit_counter) {
  platform::SetTickOffset(0);
  const DWORD base = timeGetTime();
  platform::SetTickOffset(0xFFFFFFFFu - base + 1u);  // the next reading wraps through zero
  const DWORD wrapped = timeGetTime();
  EXPECT_LT(wrapped, 1000u);
  platform::SetTickOffset(0);
}

TEST(LocalTime, a_frozen_override_moves_only_when_advanced_by_hand) {
  SYSTEMTIME start{};
  ASSERT_TRUE(platform::ParseLocalTime("2009-12-31 23:59:59", start));
  EXPECT_FALSE(platform::AdvanceLocalTimeOverride(40)) << "no override: nothing to advance";
  ASSERT_TRUE(platform::SetLocalTimeOverride(start));
  EXPECT_FALSE(platform::AdvanceLocalTimeOverride(40)) << "a running override keeps wall time";
  ASSERT_TRUE(platform::SetLocalTimeOverride(start, /*frozen=*/true));
  platform::SetTickOffset(5000);  // wall time passing changes nothing
  SYSTEMTIME now{};
  for (int step = 0; step < 25; ++step) ASSERT_TRUE(platform::AdvanceLocalTimeOverride(40));
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2010);
  EXPECT_EQ(now.wSecond, 0);
  EXPECT_EQ(now.wMilliseconds, 0);
  ASSERT_TRUE(platform::AdvanceLocalTimeOverride(1040));
  GetLocalTime(&now);
  EXPECT_EQ(now.wSecond, 1);
  EXPECT_EQ(now.wMilliseconds, 40);
  // Pinning again starts the hand-moved time afresh.
  ASSERT_TRUE(platform::SetLocalTimeOverride(start, /*frozen=*/true));
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2009);
  platform::SetTickOffset(0);
  platform::ClearLocalTimeOverride();
}
