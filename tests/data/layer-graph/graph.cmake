# A declared graph for the fixture under src/, in the form cmake/Layers.cmake writes: the menu uses the
# core and the platform (the second use has no include behind it), the core uses the platform.
set(MORVATH_LAYERS fixture_platform fixture_core fixture_menu)
set(layer_fixture_platform_uses)
set(layer_fixture_platform_allowed fixture_platform)
set(layer_fixture_platform_files platform/Base.h)
set(layer_fixture_core_uses fixture_platform)
set(layer_fixture_core_allowed fixture_core fixture_platform)
set(layer_fixture_core_files core/Board.cpp core/Board.h core/Stray.h)
set(layer_fixture_menu_uses fixture_core fixture_platform)
set(layer_fixture_menu_allowed fixture_menu fixture_core fixture_platform)
set(layer_fixture_menu_files menu/Menu.h)
