#pragma once
// Declares a kind that so far needs no more than its base: placement and
// its looks. Its own behaviour comes with its subsystem.
#define HVX_KIND(Name, Parent)                                                                                         \
    class Name : public Parent {                                                                                       \
        HVX_OBJECT(Name, Parent)                                                                                       \
    public:                                                                                                            \
        void create() override;                                                                                        \
    };
