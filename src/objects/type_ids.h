// The type ids of the game's 134 object types: the keys of a frame's per-type
// instance lists and of the object-type registry. Ids are dense from 1 to 136
// in the order of the types' class numbers; 65 and 86 belong to no type (the
// map change's type group still lists them, and selecting them gives an empty
// list). A name that several types share carries the class number
// (FrameVariables13, FrameVariables37, FrameVariables115). No dependencies.
#pragma once

namespace type {

inline constexpr int kFirst = 1;
inline constexpr int kLast = 136;
// The two ids inside the range that no type has.
inline constexpr int kUnused65 = 65;
inline constexpr int kUnused86 = 86;

inline constexpr int GameIni = 1;                 // GameIni_0
inline constexpr int WorldIni = 2;                // WorldIni_2
inline constexpr int SettingsIni = 3;             // SettingsIni_3
inline constexpr int Logotypes = 4;               // Logotypes_11
inline constexpr int QuorvaleSettings = 5;        // QuorvaleSettings_12
inline constexpr int FrameVariables13 = 6;        // FrameVariables_13
inline constexpr int LeftSlider = 7;              // LeftSlider_14
inline constexpr int RightSlider = 8;             // RightSlider_15
inline constexpr int TitleFader = 9;              // TitleFader_16
inline constexpr int TheGameFader = 10;           // TheGameFader_17
inline constexpr int TitleLine = 11;              // TitleLine_18
inline constexpr int Title = 12;                  // Title_19
inline constexpr int DocumentaryTitle = 13;       // DocumentaryTitle_20
inline constexpr int SubLine = 14;                // SubLine_21
inline constexpr int LevelIni = 15;               // LevelIni_22
inline constexpr int ItemsIni = 16;               // ItemsIni_23
inline constexpr int ReactionsIni = 17;           // ReactionsIni_24
inline constexpr int ContainersIni = 18;          // ContainersIni_25
inline constexpr int AbilitiesIni = 19;           // AbilitiesIni_26
inline constexpr int PowerConditionsIni = 20;     // PowerConditionsIni_27
inline constexpr int PowersIni = 21;              // PowersIni_28
inline constexpr int SaltOfEmbersTitle = 22;      // SaltOfEmbersTitle_29
inline constexpr int MainMenuSelector = 23;       // MainMenuSelector_30
inline constexpr int MainMenu = 24;               // MainMenu_31
inline constexpr int SlotMenu = 25;               // SlotMenu_32
inline constexpr int SlotMenuSelector = 26;       // SlotMenuSelector_33
inline constexpr int KeyboardVariables34 = 27;    // KeyboardVariables_34
inline constexpr int EraseBlob = 28;              // EraseBlob_35
inline constexpr int ScreenFader = 29;            // ScreenFader_36
inline constexpr int FrameVariables37 = 30;       // FrameVariables_37
inline constexpr int OptionsMenu = 31;            // OptionsMenu_38
inline constexpr int OptionsMenuSelector = 32;    // OptionsMenuSelector_39
inline constexpr int TutorialLabel = 33;          // TutorialLabel_41
inline constexpr int PlayLabel = 34;              // PlayLabel_42
inline constexpr int EraseLabel = 35;             // EraseLabel_43
inline constexpr int OptionsLabel = 36;           // OptionsLabel_44
inline constexpr int FilmMusicLabel = 37;         // FilmMusicLabel_45
inline constexpr int CreditsLabel = 38;           // CreditsLabel_46
inline constexpr int ExitLabel = 39;              // ExitLabel_47
inline constexpr int BackLabel = 40;              // BackLabel_48
inline constexpr int HoldEnterToEraseLabel = 41;  // HoldEnterToEraseLabel_49
inline constexpr int QualityLabel = 42;           // QualityLabel_50
inline constexpr int FullscreenLabel = 43;        // FullscreenLabel_51
inline constexpr int Slot1Label = 44;             // Slot1Label_52
inline constexpr int Slot2Label = 45;             // Slot2Label_53
inline constexpr int Slot3Label = 46;             // Slot3Label_54
inline constexpr int RestartTheGameForWindowModeToUpdate =
    47;                                                    // RestartTheGameForWindowModeToUpdate_55
inline constexpr int EmberSaltLink = 48;                   // EmberSaltLink_56
inline constexpr int DorvishMusicLink = 49;                // DorvishMusicLink_57
inline constexpr int DorvishLink = 50;                     // DorvishLink_58
inline constexpr int Alchemyinfo = 51;                     // Alchemyinfo_60
inline constexpr int Dorvishinfo = 52;                     // Dorvishinfo_61
inline constexpr int PressEnterToContinue = 53;            // PressEnterToContinue_62
inline constexpr int Plomeinfo = 54;                       // Plomeinfo_63
inline constexpr int TovmereLink = 55;                     // TovmereLink_64
inline constexpr int CommunityLink = 56;                   // CommunityLink_65
inline constexpr int GradientBottom = 57;                  // GradientBottom_66
inline constexpr int TilePaster = 58;                      // TilePaster_67
inline constexpr int SceneryGeneratorVariables = 59;       // SceneryGeneratorVariables_68
inline constexpr int SceneryGeneratorConstants = 60;       // SceneryGeneratorConstants_69
inline constexpr int SineRotator = 61;                     // SineRotator_70
inline constexpr int Glow1 = 62;                           // Glow1_71
inline constexpr int Tokenizer = 63;                       // Tokenizer_72
inline constexpr int StaticDecorationAnimation = 64;       // StaticDecorationAnimation_73
inline constexpr int Firefly = 66;                         // Firefly_75
inline constexpr int Glow2 = 67;                           // Glow2_76
inline constexpr int Glow3 = 68;                           // Glow3_77
inline constexpr int Glow4 = 69;                           // Glow4_78
inline constexpr int Fog5 = 70;                            // Fog5_79
inline constexpr int Fog6 = 71;                            // Fog6_80
inline constexpr int ObstacleTilePaster = 72;              // ObstacleTilePaster_81
inline constexpr int TheAlchemist = 73;                    // TheAlchemist_82
inline constexpr int KeyboardVariables83 = 74;             // KeyboardVariables_83
inline constexpr int ContainerDisplay = 75;                // ContainerDisplay_84
inline constexpr int SavegameIni = 76;                     // SavegameIni_85
inline constexpr int PlayerItems = 77;                     // PlayerItems_86
inline constexpr int ContainerItems = 78;                  // ContainerItems_87
inline constexpr int PlayerItemBackground = 79;            // PlayerItemBackground_88
inline constexpr int ItemContainer = 80;                   // ItemContainer_89
inline constexpr int LayerObject = 81;                     // LayerObject_90
inline constexpr int ContainerItemBackground = 82;         // ContainerItemBackground_91
inline constexpr int ItemMarker = 83;                      // ItemMarker_92
inline constexpr int Equipped = 84;                        // Equipped_93
inline constexpr int WaterSurface = 85;                    // WaterSurface_94
inline constexpr int WaterBubble = 87;                     // WaterBubble_96
inline constexpr int WaterWave = 88;                       // WaterWave_97
inline constexpr int WaterSurfaceGlimmer = 89;             // WaterSurfaceGlimmer_98
inline constexpr int AutomaticallyPlacedBackgrounds = 90;  // AutomaticallyPlacedBackgrounds_99
inline constexpr int WaterDistortion = 91;                 // WaterDistortion_100
inline constexpr int PlayerItemsBackground = 92;           // PlayerItemsBackground_101
inline constexpr int ContainerItemsBackground = 93;        // ContainerItemsBackground_102
inline constexpr int ItemInformation = 94;                 // ItemInformation_103
inline constexpr int Stream = 95;                          // Stream_104
inline constexpr int Walker = 96;                          // Walker_105
inline constexpr int Dangers = 97;                         // Dangers_106
inline constexpr int Effect = 98;                          // Effect_107
inline constexpr int PlayerInteractionLight = 99;          // PlayerInteractionLight_108
inline constexpr int AmbianceVolumes = 100;                // AmbianceVolumes_109
inline constexpr int AmbianceFrequencies = 101;            // AmbianceFrequencies_110
inline constexpr int MusicValues = 102;                    // MusicValues_111
inline constexpr int SoundValues = 103;                    // SoundValues_112
inline constexpr int TextObject = 104;                     // TextObject_113
inline constexpr int BlockedTransferBackground = 105;      // BlockedTransferBackground_114
inline constexpr int FrameVariables115 = 106;              // FrameVariables_115
inline constexpr int People = 107;                         // People_116
inline constexpr int SpeechBubbleBackground = 108;         // SpeechBubbleBackground_117
inline constexpr int Exploder = 109;                       // Exploder_118
inline constexpr int Bullet = 110;                         // Bullet_119
inline constexpr int StepSmoke = 111;                      // StepSmoke_120
inline constexpr int ItemImage = 112;                      // ItemImage_121
inline constexpr int ItemInLevel = 113;                    // ItemInLevel_122
inline constexpr int ModifiedAbilities = 114;              // ModifiedAbilities_123
inline constexpr int ItemInformationDistortion = 115;      // ItemInformationDistortion_124
inline constexpr int Birdfly = 116;                        // Birdfly_125
inline constexpr int WinSprite = 117;                      // WinSprite_126
inline constexpr int WinFader = 118;                       // WinFader_127
inline constexpr int ChannelFadeoutInitialVolumes = 119;   // ChannelFadeoutInitialVolumes_128
inline constexpr int HiddenSavepoint = 120;                // HiddenSavepoint_129
inline constexpr int UsageInfoBackground = 121;            // UsageInfoBackground_130
inline constexpr int DropRow = 122;                        // DropRow_131
inline constexpr int DeathFader = 123;                     // DeathFader_132
inline constexpr int Teleporter = 124;                     // Teleporter_133
inline constexpr int HorizontalBorder = 125;               // HorizontalBorder_134
inline constexpr int VerticalBorder = 126;                 // VerticalBorder_135
inline constexpr int ItemUsageInfo = 127;                  // ItemUsageInfo_136
inline constexpr int SpeechBubbleText = 128;               // SpeechBubbleText_137
inline constexpr int BlockedTransferExplanation = 129;     // BlockedTransferExplanation_138
inline constexpr int Item = 130;                           // Item_139
inline constexpr int TextGenerator = 131;                  // TextGenerator_141
inline constexpr int LastTextInfo = 132;                   // LastTextInfo_142
inline constexpr int TextBlitter = 133;                    // TextBlitter_143
inline constexpr int AutoBlitter = 134;                    // AutoBlitter_144
inline constexpr int ErrorMessage = 135;                   // ErrorMessage_146
inline constexpr int Credits = 136;                        // Credits_147

}  // namespace type
