// The recording file: what the runner writes reads back as the same run, and every other text is refused
// with the line and the reason, since a recording given on the command line may be anything.

#include "run/recording.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace velmora_test {
namespace {

const std::string kHeader =
    "velmora-record 1\n"
    "course 1時間目\n"
    "seed 42\n"
    "speed 8\n"
    "policy active\n"
    "fresh 0\n"
    "start 00112233445566ff none\n";

TEST(RecordingTest, WhatIsWrittenReadsBackAsTheSameRun) {
    Recording written;
    written.course = "12時間目";
    // The largest seed the reader takes; the table of faults refuses 2147483648.
    written.seed = 2147483647;
    // A tenth has no exact binary form, so the exact comparison further down holds only if the
    // text carries enough digits to give the same float back.
    written.speed = 0.1f;
    written.policy = "passive";
    // Only the settings get a digest. The save is left unset, so it has to come back as absent
    // rather than as zero, and the top bit set here shows that all 64 bits survive.
    written.startSettings = 0xfedcba9876543210ull;
    // Points that no short decimal holds exactly.
    written.touches = {{5, 0, engine::Vec2(40.1f, 135.7f)},
                       {6, 1, engine::Vec2(1.f / 3.f, 2.f / 3.f)},
                       {9, 2, engine::Vec2(264.f, 336.f)}};
    // One past the last touch at frame 9, the lowest end the reader accepts: a run that ends on
    // the frame of its last touch is refused.
    written.endFrame = 10;
    written.gaveUp = true;

    Recording read;
    std::string error;
    ASSERT_TRUE(readRecording(recordingText(written), read, error)) << error;
    EXPECT_EQ(read.course, "12時間目");
    EXPECT_EQ(read.seed, 2147483647);
    EXPECT_EQ(read.speed, 0.1f);
    EXPECT_EQ(read.policy, "passive");
    EXPECT_FALSE(read.fresh);
    EXPECT_FALSE(read.startSave.has_value());
    EXPECT_EQ(read.startSettings, 0xfedcba9876543210ull);
    // Stops the test on a wrong count, since the loop below indexes both lists up to three.
    ASSERT_EQ(read.touches.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.touches[i].frame, written.touches[i].frame);
        EXPECT_EQ(read.touches[i].phase, written.touches[i].phase);
        EXPECT_EQ(read.touches[i].point.x, written.touches[i].point.x);
        EXPECT_EQ(read.touches[i].point.y, written.touches[i].point.y);
    }
    EXPECT_EQ(read.endFrame, 10u);
    EXPECT_TRUE(read.gaveUp);
    // Writing the read copy again compares everything the format holds in one go, including a
    // field that has no check of its own above.
    EXPECT_EQ(recordingText(read), recordingText(written));
}

TEST(RecordingTest, TheFileReadsAsItsLinesSay) {
    Recording read;
    std::string error;
    // The first touch line ends in a carriage return and a newline, and the end line has no
    // newline at all; both have to be accepted.
    ASSERT_TRUE(readRecording(kHeader + "touch 3 began 40 135\r\n"
                                        "touch 4 moved 152 224.5\n"
                                        "touch 5 ended 264 336\n"
                                        "end 300 0",
                              read, error))
        << error;
    EXPECT_EQ(read.course, "1時間目");
    EXPECT_EQ(read.seed, 42);
    EXPECT_EQ(read.speed, 8.f);
    // The save is optional, so this fails both when it is absent and when its digest differs.
    EXPECT_EQ(read.startSave, 0x00112233445566ffull);
    ASSERT_EQ(read.touches.size(), 3u);
    EXPECT_EQ(read.touches[1].point.y, 224.5f);
    EXPECT_EQ(read.endFrame, 300u);
}

// One faulty text and the complete message it must be refused with. The text is an owned string
// because most cases build it from the header at run time.
struct BadRecording {
    const char* name;
    std::string text;
    const char* says;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const BadRecording& c, std::ostream* out) {
    *out << c.name;
}

class BadRecordingTest : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingTest, IsRefusedWithTheLineAndTheReason) {
    Recording read;
    std::string error;
    EXPECT_FALSE(readRecording(GetParam().text, read, error));
    // The whole message is compared, line number included, so rewording an error in the reader
    // means changing the table below.
    EXPECT_EQ(error, GetParam().says);
}

std::string withLine(const std::string& from, const std::string& to) {
    std::string text = kHeader + "touch 3 began 40 135\ntouch 4 ended 40 135\nend 10 0\n";
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadRecordingTest,
    ::testing::Values(
        BadRecording{"empty", "", "it is empty, not a recording"},
        BadRecording{
            "another_format", "{\"course\": 1}\n",
            "line 1: it does not start with 'velmora-record 1', so it is no recording this runner reads"},
        BadRecording{
            "another_version", withLine("record 1", "record 2"),
            "line 1: it does not start with 'velmora-record 1', so it is no recording this runner reads"},
        BadRecording{"cut_in_the_header", kHeader.substr(0, kHeader.find("policy")),
                     "line 4: it ends before its 'policy' line (is it cut short?)"},
        BadRecording{"cut_before_the_end", kHeader + "touch 3 began 40 135\n",
                     "line 8: it ends before its end line (is it cut short?)"},
        BadRecording{"header_out_of_order", withLine("seed 42\nspeed 8", "speed 8\nseed 42"),
                     "line 3: 'seed' was expected here"},
        BadRecording{"course_without_name", withLine("course 1時間目", "course "),
                     "line 2: the course has no name"},
        BadRecording{"course_with_a_control_character", withLine("1時間目", "1時\t間目"),
                     "line 2: the course name holds a control character"},
        BadRecording{"seed_too_large", withLine("seed 42", "seed 2147483648"),
                     "line 3: the seed is a whole number from 0 to 2147483647"},
        BadRecording{"seed_negative", withLine("seed 42", "seed -1"),
                     "line 3: the seed is a whole number from 0 to 2147483647"},
        BadRecording{"speed_zero", withLine("speed 8", "speed 0"),
                     "line 4: the speed is a number above 0, up to 1000"},
        BadRecording{"speed_not_a_number", withLine("speed 8", "speed nan"),
                     "line 4: the speed is a number above 0, up to 1000"},
        BadRecording{"policy_of_two_words", withLine("policy active", "policy very active"),
                     "line 5: the policy is one word of lower-case letters"},
        BadRecording{"fresh_not_a_flag", withLine("fresh 0", "fresh yes"), "line 6: fresh is 0 or 1"},
        BadRecording{"digest_too_short", withLine("00112233445566ff", "0011"),
                     "line 7: start names two files, each by 16 hex digits or none"},
        BadRecording{"fresh_start_from_a_save", withLine("fresh 0", "fresh 1"),
                     "line 7: a fresh start has no save file and no settings to start from"},
        BadRecording{"unknown_phase", withLine("4 ended", "4 lifted"),
                     "line 9: 'lifted' is no touch phase (began, moved or ended)"},
        BadRecording{"touch_without_point", withLine("touch 4 ended 40 135", "touch 4 ended 40"),
                     "line 9: a touch is 'touch <frame> began|moved|ended <x> <y>'"},
        BadRecording{"point_infinite", withLine("ended 40 135", "ended inf 135"),
                     "line 9: the touch's point is two numbers in design points"},
        BadRecording{"point_off_any_screen", withLine("ended 40 135", "ended 40 1e9"),
                     "line 9: the touch's point is two numbers in design points"},
        BadRecording{"touches_out_of_order", withLine("touch 4 ended", "touch 3 ended"),
                     "line 9: the touch comes at frame 3, not after the one before it"},
        BadRecording{"frame_past_a_day", withLine("touch 4 ended", "touch 99999999 ended"),
                     "line 9: a touch is 'touch <frame> began|moved|ended <x> <y>'"},
        BadRecording{"moving_without_the_finger_down", withLine("3 began", "3 moved"),
                     "line 8: the finger is not down"},
        BadRecording{"beginning_twice", withLine("4 ended", "4 began"),
                     "line 9: a touch begins while the finger is still down"},
        BadRecording{"ending_before_its_last_touch", withLine("end 10", "end 4"),
                     "line 10: the run ends at frame 4, before its last touch was played"},
        BadRecording{"end_without_gave_up", withLine("end 10 0", "end 10"),
                     "line 10: the end line is 'end <frame> <gave up 0|1>'"},
        BadRecording{"more_after_the_end", withLine("end 10 0\n", "end 10 0\ntouch 11 began 1 1\n"),
                     "line 11: there is more after the end line"},
        BadRecording{"unknown_line", withLine("touch 4 ended", "drag 4 ended"),
                     "line 9: a touch or the end line was expected here"}),
    caseName<BadRecording>);

}  // namespace
}  // namespace velmora_test
