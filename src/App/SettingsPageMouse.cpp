// The Mouse page shares its builder with the Keyboard page (SettingsPageKeyboard.cpp).
