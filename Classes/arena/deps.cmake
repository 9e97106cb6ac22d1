# The pre-challenge screen replays its fight on the battle display; the VIP gate lives with the
# stamina tip.
list(APPEND area_deps velm_screens_battle velm_screens_heroes)
