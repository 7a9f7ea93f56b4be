"""The calendar's raised frame on a screenshot: white along its left and top edges, grey along
its right and bottom edges, silver inside."""

WHITE, GREY, SILVER = (255, 255, 255), (128, 128, 128), (192, 192, 192)


def calendar_frame_at(image, x, y):
    """The size (width, height) of the calendar whose raised frame has its top-left corner at
    (x, y) on the screen, or None: white along the left and top edges, grey along the right
    and bottom edges, silver inside."""
    def px(i, j):
        return image.getpixel((i, j)) if 0 <= i < image.width and 0 <= j < image.height else None
    width = 0
    while px(x + width, y) == WHITE:
        width += 1
    width += 1  # the top edge's last pixel is the right edge's first, grey
    height = 0
    while px(x + width - 1, y + height) == GREY:
        height += 1
    if width < 100 or height < 50 or px(x + 1, y + 1) != SILVER:
        return None
    left_white = all(px(x, y + j) == WHITE for j in range(height))
    bottom_grey = all(px(x + i, y + height - 1) == GREY for i in range(1, width))
    return (width, height) if left_white and bottom_grey else None


def calendars_on_screen(image):
    """The top-left corners of every calendar frame on the screen: each starts a white run
    of at least 100 pixels that ends on a grey pixel (its top edge)."""
    data = image.tobytes()
    run = bytes(WHITE) * 100
    found = []
    for y in range(image.height - 1):
        row = data[y * image.width * 3:(y + 1) * image.width * 3]
        at = row.find(run)
        while at >= 0:
            if at % 3 == 0:
                x = at // 3
                end = x
                while end < image.width and image.getpixel((end, y)) == WHITE:
                    end += 1
                for left in range(x, end - 98):
                    if calendar_frame_at(image, left, y):
                        found.append((left, y))
                        break
                at = row.find(run, end * 3)
            else:
                at = row.find(run, at + 1)
    return found
