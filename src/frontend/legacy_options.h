#pragma once
// Old option widgets, the character select's top-bar tiles and a crown step
// with its own start button. Nothing in the game creates the tiles or the
// crown step, so none of this is reached in play; it is kept working.
#include "engine/instance.h"

namespace hvx {

class UberCont;

// The top-bar tiles: a press inside selects, elsewhere clears.
class SelectTile : public Instance {
    HVX_OBJECT(SelectTile, Instance)
  public:
    void step() override;
    void draw() override;
    double selected = 0;

  protected:
    // From the view's left edge (>= 0) or right edge (< 0).
    virtual double from_edge() const { return 8; }
    virtual const char* art() const { return ""; }
    virtual void pressed_left(bool inside);
    virtual bool right_clears() const { return true; }
    bool inside(double px, double py) const;
};

class QuitSelect : public SelectTile {
    HVX_OBJECT(QuitSelect, SelectTile)
  protected:
    double from_edge() const override { return 8; }
    const char* art() const override { return "sprQuitSelect"; }
    void pressed_left(bool in) override { selected = in ? 1 : 0; }
};
class OptionSelect : public SelectTile {
    HVX_OBJECT(OptionSelect, SelectTile)
  protected:
    double from_edge() const override { return -68; }
    const char* art() const override { return "sprOptionSelect"; }
    void pressed_left(bool in) override;
    bool right_clears() const override { return false; }
};
class StatsSelect : public SelectTile {
    HVX_OBJECT(StatsSelect, SelectTile)
  protected:
    double from_edge() const override { return -46; }
    const char* art() const override { return "sprStatsSelect"; }
};
class CreditsSelect : public SelectTile {
    HVX_OBJECT(CreditsSelect, SelectTile)
  protected:
    double from_edge() const override { return -24; }
    const char* art() const override { return "sprCreditsSelect"; }
};

enum class WidgetKind { slider, toggle, updown };

// One widget edits one option of the controller.
class OptionWidget : public Instance {
    HVX_OBJECT(OptionWidget, Instance)
  public:
    void step() override;
    void draw() override;
    // The option, its kind, step and range.
    virtual double UberCont::*option() const { return nullptr; }
    virtual WidgetKind kind() const { return WidgetKind::toggle; }
    virtual double step_size() const { return 1; }
    virtual double lo() const { return 0; }
    virtual double hi() const { return 1; }
    virtual bool warns() const { return false; } // "NOT AS GOOD!" away from 1
    virtual void changed() {}
};

#define HVX_WIDGET(Name, field, widget_kind, ...)                                                                      \
    class Name : public OptionWidget {                                                                                 \
        HVX_OBJECT(Name, OptionWidget)                                                                                 \
      public:                                                                                                          \
        double UberCont::*option() const override;                                                                     \
        WidgetKind kind() const override { return WidgetKind::widget_kind; }                                           \
        __VA_ARGS__                                                                                                    \
    };

HVX_WIDGET(MusVolSlider, opt_musvol, slider, void changed() override;)
HVX_WIDGET(SfxVolSlider, opt_sfxvol, slider, void changed() override;)
HVX_WIDGET(AmbVolSlider, opt_ambvol, slider, void changed() override;)
HVX_WIDGET(FullScreenToggle, opt_fulscrn, toggle, void changed() override;)
HVX_WIDGET(ScaleUpDown, opt_scaling, updown, double lo() const override { return 1; } double hi() const override;)
HVX_WIDGET(FitScreenToggle, opt_fitscrn, toggle, )
HVX_WIDGET(AutoAimUpDown, opt_autoaim, updown, double step_size() const override { return 0.5; }
           double hi() const override { return 2; } bool warns() const override { return true; })
HVX_WIDGET(ShakeUpDown, opt_shake, updown, double step_size() const override { return 0.5; }
           double hi() const override { return 2; } bool warns() const override { return true; })
HVX_WIDGET(MouseCPToggle, opt_mousecp, toggle, )
#undef HVX_WIDGET

// Removes itself as it is made.
class GamePadToggle : public Instance {
    HVX_OBJECT(GamePadToggle, Instance)
  public:
    void create() override { instance_destroy(); }
};

// Lays the widgets out as OptionSelect does.
void make_option_widgets(World& world);
void remove_option_widgets(World& world);

// The crown step: MenuCrown opens it, CrownSelect picks, MenuGo starts.
class MenuCrown : public Instance {
    HVX_OBJECT(MenuCrown, Instance)
  public:
    void create() override;
    void step() override;
};
class CrownSelect : public Instance {
    HVX_OBJECT(CrownSelect, Instance)
  public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void draw() override;
    double num = 0;
};
class MenuGo : public Instance {
    HVX_OBJECT(MenuGo, Instance)
  public:
    void create() override;
    void step() override;
};

} // namespace hvx
