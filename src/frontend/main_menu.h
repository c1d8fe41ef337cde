#pragma once
// The main menu: five stacked buttons and two corner buttons.
#include "engine/instance.h"
#include "frontend/menu_button.h"

namespace hvx {

enum class MainMenuChoice { play = 0, coop = 1, settings = 2, stats = 3, quit = 4, achievements = 5 };

// One entry; its frame of `sprMenuButton` is its choice.
class MainMenuButton : public MenuButtonLooks {
    HVX_OBJECT(MainMenuButton, ParButton)
  public:
    void create() override;
    MainMenuChoice choice() const { return static_cast<MainMenuChoice>(static_cast<int>(image_index)); }

  protected:
    void act() override;
    bool may_act() const override { return hover <= 4; }
    double art() const override { return sprite_index; }
};

// The corner buttons: the community chat invite and the achievements.
class CornerButton : public Instance {
  public:
    void step() override;
    void draw() override;
    double available = 1, hover = 0;
    template <class T> static void fields(FieldTable<T>& t) {
        t.flag("available", &T::available).number("hover", &T::hover);
    }

  protected:
    // Where it stands, from the view's bottom-right corner.
    virtual double from_right() const = 0;
    void place();

  private:
    bool over_ = false;
};

class ButtonDiscord : public CornerButton {
    HVX_OBJECT(ButtonDiscord, Instance)
  public:
    void create() override;
    void leftPressed() override;

  protected:
    double from_right() const override { return 64; }
};

class ButtonAchievements : public CornerButton {
    HVX_OBJECT(ButtonAchievements, Instance)
  public:
    void create() override;
    void leftPressed() override;

  protected:
    double from_right() const override { return 24; }
};

// The five buttons and the corner buttons, built as the title's reveal does.
void build_main_menu(World& world);
// Shows the main menu at once, without the title's drop-in.
void show_main_menu(World& world);
// Removes the main-menu buttons and the corner buttons with them.
void remove_main_menu(World& world);
// ACHIEVS and the corner button: the list with its back button.
void open_achievements(World& world);
// QUIT: the main save is written as a room end writes it, then the program ends.
void scrQuitGame(World& world);

} // namespace hvx
