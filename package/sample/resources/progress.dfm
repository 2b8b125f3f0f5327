object Progress: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = '$TITLE$ Setup'
  ClientHeight = 358
  ClientWidth = 497
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Header: TPanel
    Left = 0
    Top = 0
    Width = 497
    Height = 58
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    TabOrder = 3
    object HeaderTitle: TLabel
      Left = 16
      Top = 10
      Width = 400
      Height = 13
      Caption = '$PHASE$ $TITLE$'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object HeaderText: TLabel
      Left = 28
      Top = 28
      Width = 440
      Height = 26
      AutoSize = False
      Caption = 'Please wait while Setup $PHASEVERB$ $TITLE$ on your computer.'
      WordWrap = True
    end
  end
  object HeaderLine: TBevel
    Left = 0
    Top = 58
    Width = 497
    Height = 2
    Shape = bsTopLine
  end
  object StatusLabel: TLabel
    Left = 28
    Top = 84
    Width = 440
    Height = 13
    Caption = 'Status:'
  end
  object StatusText: TStaticText
    Left = 28
    Top = 104
    Width = 440
    Height = 17
    AutoSize = False
    TabOrder = 4
    Tag = 1
  end
  object ProgressBar: TProgressBar
    Left = 28
    Top = 128
    Width = 440
    Height = 17
    TabOrder = 5
    Tag = 1
  end
  object ButtonLine: TBevel
    Left = 0
    Top = 312
    Width = 497
    Height = 2
    Shape = bsTopLine
  end
  object BackButton: TButton
    Left = 245
    Top = 324
    Width = 75
    Height = 23
    Caption = '< &Back'
    Enabled = False
    TabOrder = 2
  end
  object NextButton: TButton
    Left = 320
    Top = 324
    Width = 75
    Height = 23
    Caption = '&Next >'
    Enabled = False
    TabOrder = 1
  end
  object CancelButton: TButton
    Left = 407
    Top = 324
    Width = 75
    Height = 23
    Cancel = True
    Caption = 'Cancel'
    Default = True
    TabOrder = 0
    Tag = 3
  end
end
