#pragma once

#include <cstdint>
#include <vector>

// The device's vibrator, reached through the Java bridge where it offers the
// player activity: on the phone, and on the desktop when the Android
// stand-in is installed. Elsewhere the three short vibrations rumble a
// connected game controller for as long, and the other calls do nothing.
// Main thread only.
class Vibration {
public:
    // Finds the activity, its vibrator and its application context, and from
    // API level 26 the VibrationEffect class. Runs once; later calls do
    // nothing.
    static void Init();

    static void VibrateNormal(); // 50 ms
    static void VibratePop();    // 100 ms
    static void VibratePeek();   // 150 ms
    // Off 0, on 50, off 50, on 50 ms, once.
    static void VibrateNope();
    static void VibrateAndroid(std::int64_t milliseconds);
    // pattern alternates off and on durations (ms); repeat is the index to
    // loop from, -1 for once.
    static void VibrateAndroid(const std::vector<std::int64_t>& pattern, int repeat);
    static void CancelAndroid();
    static bool HasVibrator();
    // The device's default buzz.
    static void Vibrate();
    // The Android API level; 0 off Android.
    static int AndroidVersion();

    // The iOS taptic styles; this game ships no iOS build, so they do nothing.
    enum class ImpactFeedbackStyle { Heavy, Medium, Light, Rigid, Soft };
    enum class NotificationFeedbackStyle { Error, Success, Warning };
    static void VibrateIOS(ImpactFeedbackStyle style);
    static void VibrateIOS(NotificationFeedbackStyle style);
    static void VibrateIOS_SelectionChanged();

    // Forgets the handles (a new world, a new device).
    static void Reset();

private:
    static bool IsMobilePlatform();
};
