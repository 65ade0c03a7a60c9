namespace tg_app_placeholder {}
