# The checkpoint list hosts campaign battles and shows the sweep on the battle settlement panel.
list(APPEND area_deps velm_screens_battle)
