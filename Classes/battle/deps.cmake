# The rune bar draws on the gesture layer.
list(APPEND area_deps velm_gesture)
