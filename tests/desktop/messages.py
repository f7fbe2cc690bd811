"""The calculator's texts that the desktop tests expect, written once for them."""


def conversion_message(text):
    """The conversion error's message as the error box shows it: the whole text in quotes, the
    sentence, and the report's full stop."""
    return f"'{text}' は浮動小数点数ではありません."
