#include "game/play/song_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A song on a sound card whose clock runs off by rateError, against a level
// clock that follows real time, one frame at a time with jittery frame
// lengths and a noisy reading of the heard position.
struct Device {
    double rateError = 0.0;
    double readNoiseSec = 0.0;
    std::mt19937 random{7};
    double clock = 0.0;
    double song = 0.0;
    float pitch = 1.0f;

    double Frame(double dtSec) {
        clock += dtSec;
        song += dtSec * (1.0 + rateError) * pitch;
        std::uniform_real_distribution<double> noise(-readNoiseSec, readNoiseSec);
        return song + noise(random);
    }
};

struct SyncRun {
    double largestGap = 0.0;
    double largestSettledGap = 0.0; // after the first three seconds
    int seeks = 0;
    bool pitchAlwaysOne = true;
};

SyncRun Play(Device& device, SongSync& sync, double seconds, double stallAtSec = -1.0) {
    SyncRun run;
    std::mt19937 random{11};
    std::uniform_real_distribution<double> jitter(-0.002, 0.002);
    while (device.clock < seconds) {
        double dt = 1.0 / 60.0 + (device.readNoiseSec > 0.0 ? jitter(random) : 0.0);
        const double heard = device.Frame(dt);
        if (stallAtSec >= 0.0 && device.clock >= stallAtSec) {
            device.clock -= 0.4; // the frame loop dropped time: the clock fell behind
            stallAtSec = -1.0;
        }
        const SongSync::Correction correction = sync.Update(heard, device.clock, dt);
        if (correction.seekTo) {
            device.song = *correction.seekTo;
            ++run.seeks;
        }
        device.pitch = correction.pitch;
        run.pitchAlwaysOne = run.pitchAlwaysOne && correction.pitch == 1.0f;
        const double gap = std::fabs(device.song - device.clock);
        run.largestGap = std::max(run.largestGap, gap);
        if (device.clock > 3.0) {
            run.largestSettledGap = std::max(run.largestSettledGap, gap);
        }
    }
    return run;
}

TEST(SongSync, KeepsTheSongWithinMillisecondsOfTheClockOnFastAndSlowDevices) {
    struct Case {
        const char* name;
        double rateError;
        double readNoiseSec;
    };
    for (const Case& c : {Case{"dummy output, 512-frame blocks", 0.067, 0.0005},
                          Case{"dummy output, 480-frame blocks", -0.03, 0.0005},
                          Case{"fast card", 0.001, 0.0002}, Case{"slow card", -0.0002, 0.0002}}) {
        SCOPED_TRACE(c.name);
        Device device{.rateError = c.rateError, .readNoiseSec = c.readNoiseSec};
        SongSync sync;
        const SyncRun run = Play(device, sync, 110.0);
        EXPECT_LT(run.largestGap, 0.008);
        EXPECT_LT(run.largestSettledGap, 0.003);
        EXPECT_EQ(run.seeks, 0);
        // The learnt correction undoes the device's error.
        EXPECT_NEAR((1.0 + c.rateError) * (1.0 - sync.learntRateError()), 1.0, 0.002);
    }
}

TEST(SongSync, ADeviceThatKeepsTimePlaysTheSongAtExactlyItsOwnSpeed) {
    Device device;
    SongSync sync;
    const SyncRun run = Play(device, sync, 60.0);
    EXPECT_TRUE(run.pitchAlwaysOne);
    EXPECT_LT(run.largestGap, 1e-9);
}

TEST(SongSync, AStallOfTheFrameLoopIsClosedByOneSeekKeepingTheLearntRate) {
    Device device{.rateError = 0.03, .readNoiseSec = 0.0005};
    SongSync sync;
    Play(device, sync, 20.0);
    const double learnt = sync.learntRateError();
    const SyncRun run = Play(device, sync, 40.0, 30.0);
    EXPECT_EQ(run.seeks, 1);
    EXPECT_NEAR(sync.learntRateError(), learnt, 0.002);
    EXPECT_LT(std::fabs(device.song - device.clock), 0.003) << "back on the clock";
}

TEST(SongSync, AnUnreadablePositionSeeksToTheClock) {
    SongSync sync;
    const SongSync::Correction correction = sync.Update(std::nan(""), 12.5, 1.0 / 60.0);
    ASSERT_TRUE(correction.seekTo.has_value());
    EXPECT_EQ(*correction.seekTo, 12.5);
    EXPECT_EQ(correction.pitch, 1.0f);
}

} // namespace

namespace {

// The dummy output's pace is measured before the song starts: told it, the
// steering need not let the gap grow to learn it.
TEST(SongSync, ASongStartedAtTheDevicesMeasuredPaceStaysOnTheClockFromItsFirstFrame) {
    struct Case {
        double rateError;
        double told;
        double largestGap;
    };
    for (const Case& c : {Case{0.046, 1.046, 0.0015}, Case{-0.03, 0.97, 0.0015}, Case{0.046, 1.0, 0.008}}) {
        SCOPED_TRACE(c.told);
        Device device{.rateError = c.rateError, .readNoiseSec = 0.0005};
        SongSync sync;
        sync.Reset(c.told);
        const SyncRun run = Play(device, sync, 20.0);
        EXPECT_LT(run.largestGap, c.largestGap);
        EXPECT_NEAR((1.0 + c.rateError) * (1.0 - sync.learntRateError()), 1.0, 0.002);
    }
}

// SDL's dummy output sleeps between blocks; on a busy machine it wakes late
// and the song falls behind at once, by much more than a rate error would
// make it. Caught up at the speed limit, the lag must not be learnt as a rate.
TEST(SongSync, ASuddenLagIsCaughtUpWithoutOvershootOrLearningARate) {
    Device device{.rateError = 0.046, .readNoiseSec = 0.0005};
    SongSync sync;
    sync.Reset(1.046);
    Play(device, sync, 10.0);
    const double learnt = sync.learntRateError();
    device.song -= 0.04;
    double largestAhead = 0.0;
    while (device.clock < 13.0) {
        const double heard = device.Frame(1.0 / 60.0);
        const SongSync::Correction correction = sync.Update(heard, device.clock, 1.0 / 60.0);
        ASSERT_FALSE(correction.seekTo) << "steered back, not seeked";
        device.pitch = correction.pitch;
        largestAhead = std::max(largestAhead, device.song - device.clock);
    }
    EXPECT_LT(std::fabs(device.song - device.clock), 0.0015) << "caught up";
    EXPECT_LT(largestAhead, 0.004) << "no overshoot past the clock";
    EXPECT_NEAR(sync.learntRateError(), learnt, 0.01);
}

} // namespace
