#pragma once
// The wording of the splash cards, for the cards' draw handler. "@" colour
// codes and "#" line breaks as the coloured-text drawer reads them.
namespace hvx {

inline constexpr const char* kSplashSavingText = "DO NOT TURN OFF HALVORAX\nWHILE THIS SAVING ICON IS DISPLAYED.";
inline constexpr const char* kSplashToolText = "MADE WITH OUR OWN SMALL ENGINE";
inline constexpr const char* kSplashBuildNotice = "A FREE BUILD, SHARED BY ITS MAKERS.\nPLEASE GET IT ONLY FROM THEM.";
inline constexpr const char* kSplashCreditsText =
    "@yTOLVANEK#@s&#@wTHE ENGINE CREW#THE ART CREW#THE SOUND CREW#THE TEST CREW##@sPRESENT###";

} // namespace hvx
