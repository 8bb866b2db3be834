#pragma once

// String ids of the texts the client shows that have no id of their own in
// the older table: each has its program text in the string table
// (Strings.rc) and a key in every language file's [String] section.
enum TEXT_ID : unsigned {
    // The main window.
    TEXT_TITLE_FORMAT = 61700,
    TEXT_TITLE_BULLETIN = 61701,
    TEXT_FULL_SCREEN = 61702,
    TEXT_RESTORE = 61703,
    TEXT_OPEN_CHAT = 61704,
    TEXT_CLOSE_CHAT = 61705,
    TEXT_VOTE_PAGE = 61706,
    TEXT_LANGUAGE_MENU = 61707,
    TEXT_NO_FILE_SENDING = 61708,
    TEXT_RECORDING_FAILED = 61709,
    // The panes: window modes and users tabs of the left pane.
    TEXT_WINDOW_MODES = 61191,
    TEXT_USERS = 61204,
    TEXT_CHAT_FORBIDDEN = 61711,
    TEXT_PRIVATE_CHAT_FORBIDDEN = 61712,
    TEXT_CHAT_TOO_LONG = 61713,
    TEXT_CHAT_STATUS = 61714,
    TEXT_USER_LIST = 61715,
    TEXT_NO_RECORD_RIGHT = 61716,
    TEXT_NO_VIDEO_SOURCE = 61717,
    TEXT_CHAIRED_NO_BROADCAST = 61718,
    TEXT_ROOMS = 61731,
    TEXT_HEAD_COUNT = 61732,
    TEXT_NOTICE_CAPTION = 61733,
    // The skinned caption's buttons.
    TEXT_CAPTION_CLOSE = 61734,
    TEXT_CAPTION_MAXIMIZE = 61735,
    TEXT_CAPTION_MINIMIZE = 61736,
    // Login, room choice and start-up.
    TEXT_LOGIN_STANDARD = 61737,
    TEXT_LOGIN_EMAIL = 61738,
    TEXT_LOGIN_MOBILE = 61739,
    TEXT_LOGIN_ACCOUNT_LABEL = 61740,
    TEXT_LOGIN_EMAIL_LABEL = 61741,
    TEXT_LOGIN_MOBILE_LABEL = 61742,
    TEXT_LOGIN_FAILED = 61743,
    TEXT_ROOM_COLUMN = 61744,
    TEXT_CHOOSE_ROOM = 61745,
    TEXT_ROOM_ROW = 61746,
    TEXT_PRINTER_SETUP_FAILED = 61747,
    // Media settings and video windows, shared documents, file transfer,
    // the whiteboard, screen broadcast and remote control.
    TEXT_DELAY_DEFAULT = 61750,
    TEXT_DELAY_SHORT = 61751,
    TEXT_DELAY_MEDIUM = 61752,
    TEXT_DELAY_LONG = 61753,
    TEXT_AUDIO_READY = 61754,
    TEXT_VIDEO_READY = 61755,
    TEXT_VIDEO_MODE_RGB = 61756,
    TEXT_VIDEO_MODE_YUY2 = 61757,
    TEXT_VIDEO_ALREADY_OPEN = 61758,
    TEXT_ONLY_ONE_LARGE = 61759,
    TEXT_SHOW_BIT_RATE = 61830,
    TEXT_DOC_PATH_EMPTY = 61831,
    TEXT_ROOM_FORBIDS_UPLOAD = 61832,
    TEXT_DOC_NAME = 61833,
    TEXT_DOC_TYPE = 61834,
    TEXT_DOC_SIZE = 61835,
    TEXT_DOC_STATE = 61836,
    TEXT_OPEN = 61837,
    TEXT_DELETE = 61838,
    TEXT_DOWNLOAD = 61839,
    TEXT_DOC_TRANSFER_BUSY = 61840,
    TEXT_DOC_UPLOAD_FAILED = 61841,
    TEXT_DOC_CONVERT_FAILED = 61842,
    TEXT_UPLOADING = 61843,
    TEXT_SEND_FILE_FAILED = 61844,
    TEXT_RECEIVING = 61845,
    TEXT_SAVED_TO = 61846,
    TEXT_RECEIVE_FILE_FAILED = 61777,
    TEXT_USER_NAME = 61778,
    TEXT_CHOOSE_FILE = 61779,
    TEXT_CHOOSE_RECIPIENT = 61780,
    TEXT_FILE_NOT_FOUND = 61781,
    TEXT_TOO_MANY_RECIPIENTS = 61782,
    TEXT_FILE_SEND_START_FAILED = 61783,
    TEXT_BAD_FILE_NAME = 61784,
    TEXT_RECEIVE_FILE_ASK = 61785,
    TEXT_PAGE_COUNT = 61786,
    TEXT_OPEN_ONLINE_DOCS = 61787,
    TEXT_CLOSE_ONLINE_DOCS = 61788,
    TEXT_INIT_FAILED = 61789,
    TEXT_TOO_MANY_PAGES = 61790,
    TEXT_COMPRESSION_AUTO = 61791,
    TEXT_COMPRESSION_LOSSLESS = 61792,
    TEXT_COMPRESSION_HIGH = 61793,
    TEXT_COMPRESSION_8BIT = 61794,
    TEXT_RATE_UNLIMITED = 61795,
    TEXT_ASK_FOR_CONTROL = 61796,
    TEXT_END_OTHER_CONTROL = 61797,
    TEXT_REMOTE_CONTROL_ASK = 61798,
    TEXT_REMOTE_CONTROL_REFUSED = 61799,
    TEXT_SCREEN_BROADCAST_FAILED = 61800,
    TEXT_SCREEN_RECEIVE_FAILED = 61801,
    TEXT_REMOTE_CONTROL_FAILED = 61802,
    TEXT_OPENING = 61803,
    TEXT_WHITEBOARD_FILE = 61804,
    TEXT_CAPTURE_FAILED = 61805,
    TEXT_PRESS_F9_TO_CAPTURE = 61806,
    // The screen region capture's hints and its information box.
    TEXT_CAPTURE_HINT_DRAG = 61807,
    TEXT_CAPTURE_HINT_LEAVE = 61808,
    TEXT_CAPTURE_HINT_RELEASE = 61809,
    TEXT_CAPTURE_HINT_ESC = 61810,
    TEXT_CAPTURE_HINT_ADJUST = 61811,
    TEXT_CAPTURE_HINT_SAVE = 61812,
    TEXT_CAPTURE_HINT_AGAIN = 61813,
    TEXT_CAPTURE_PIXEL = 61814,
    TEXT_CAPTURE_CORNER = 61815,
    TEXT_CAPTURE_SIZE = 61816,
    TEXT_CAPTURE_CURSOR = 61817,
    // The chat pane's font faces, named as the language names them.
    TEXT_FACE_SONG = 61818,
    TEXT_FACE_LI = 61819,
    TEXT_FACE_YOUYUAN = 61820,
    // The caption of a browsing tab whose peer's address was not opened.
    TEXT_TAB_REFUSED = 61961,
    // The band under a page whose text field held more than the view shows.
    TEXT_HTML_FIELD_CUT = 61962,
    // A server that did not answer: which one, and what to try.
    TEXT_SERVER_NOT_ANSWERING = 61963,
    // The message boxes: the caption of a box shown without one, and the
    // buttons' labels.
    TEXT_PROGRAM_CAPTION = 61964,
    TEXT_BUTTON_OK = 61965,
    TEXT_BUTTON_CANCEL = 61966,
    TEXT_BUTTON_ABORT = 61967,
    TEXT_BUTTON_RETRY = 61968,
    TEXT_BUTTON_IGNORE = 61969,
    TEXT_BUTTON_YES = 61970,
    TEXT_BUTTON_NO = 61971,
    TEXT_BUTTON_TRY_AGAIN = 61972,
    TEXT_BUTTON_CONTINUE = 61973,
    // The whiteboard's page count of a one-page document.
    TEXT_ONE_PAGE = 61974,
    // Over a whiteboard page whose picture was refused for its size, and
    // over one shown with fewer pixels than it has.
    TEXT_WB_PICTURE_REFUSED = 61975,
    TEXT_WB_PICTURE_REDUCED = 61976,
    // The band under a page of more elements, or more left open, than the
    // view takes.
    TEXT_HTML_ELEMENTS_CUT = 61977,
    // The question to a broadcaster whom the server says a watcher asks
    // control of his broadcast screen, and the line of who controls it.
    TEXT_BROADCAST_CONTROL_ASK = 61978,
    TEXT_BROADCAST_CONTROLLERS = 61979,
    // The band under a page one of whose elements has a longer style than
    // the view takes.
    TEXT_HTML_STYLE_CUT = 62020,
    // The band under a page whose style sheets, or one of them, have more
    // selectors than the view takes.
    TEXT_HTML_SHEET_CUT = 62030,
    // The band under a page a run of whose text, or whose text in all, is
    // longer than the view takes.
    TEXT_HTML_TEXT_CUT = 62031,
};
