"""What a desktop of the matrix answers where it has nothing special to say
(the interface is listed in desktops.py)."""


class Desktop:
    def tiled(self, kind, window):
        return False

    def pointer_box(self):
        return None

    def places_itself(self, kind):
        return False

    def resize(self, kind, window, size):
        return False

    def stall(self, seconds):
        return False
