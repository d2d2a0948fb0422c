#pragma once

#include "CodecTools.h"

#include <QString>

// The option sets of the three tabs, copied from their controls when an entry starts.
// Defaults are those of a first start.

struct LosslessOptions {
    int mode = 1;                 // RadioGroup1: 0 Fast, 1 Normal, 2 High, 3 Very high, -1 none
    bool useExtraOptions = false; // CheckBox1
    QString extraOptions;         // Edit1
    bool deleteSource = false;    // CheckBox2
    bool selfExtractor = false;   // CheckBox3
    bool copyTimeStamp = true;    // CheckBox4
    bool runMinimized = true;     // CheckBox5, hidden and without effect
    bool rawMode = false;         // CheckBox6
    QString outputFolder;         // Edit2
};

enum class HybridQuality { None = 0, Normal = 1, High = 2, VeryHigh = 3 }; // RadioButton1..3

struct HybridOptions {
    QString bitRate = QStringLiteral("256");         // Edit3
    HybridQuality quality = HybridQuality::High;     // RadioButton1..3
    bool useExtraOptions = true;                     // CheckBox8
    QString extraOptions = QStringLiteral("-x3 -m"); // Edit4
    bool correctionFile = true;                      // CheckBox9
    bool selfExtractor = false;                      // CheckBox10
    bool deleteSource = false;                       // CheckBox11
    bool copyTimeStamp = true;                       // CheckBox12
    bool runMinimized = true;                        // CheckBox13, hidden and without effect
    QString outputFolder;                            // Edit5
};

struct UnpackOptions {
    bool useExtraOptions = false; // CheckBox14
    QString extraOptions;         // Edit6
    bool verifyOnly = false;      // CheckBox15
    bool deleteSource = false;    // CheckBox16
    bool copyTimeStamp = true;    // CheckBox17
    bool runMinimized = true;     // CheckBox18, hidden and without effect
    QString outputFolder;         // Edit7
};

// Tab indices of PageControl1.
enum ModeTab { LosslessTab = 0, HybridTab = 1, UnpackTab = 2 };

// What the runner reads when an entry starts: the active tab, its options and the tools.
struct RunSettings {
    int activeTab = LosslessTab;
    LosslessOptions lossless;
    HybridOptions hybrid;
    UnpackOptions unpack;
    ToolPaths tools;
};
