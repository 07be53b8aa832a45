wait "unterminated
quit 300
