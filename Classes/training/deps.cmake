# The hero cell of the training picker shows its portrait through the hero area's portrait.
list(APPEND area_deps velm_screens_heroes)
